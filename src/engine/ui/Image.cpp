/*
 * Turns a rectangle, a sprite or texture and a colour into quads for a mesh builder. Image first
 * narrows its rectangle when the aspect ratio is to be kept, then hands it to the method for its
 * type: one quad, up to nine quads, or one cropped quad. Without a sprite, or a texture in
 * RawImage, the result is a solid quad. Nothing is cached here, so each call uses the current
 * settings.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace nimbrel {

void Image::SetFillAmount(float amount) {
    _fillAmount = Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    if (!_sprite) return;
    if (RectTransform* rect = GetRectTransform()) {
        Vector2 size = _sprite->NativeSize();
        rect->SetSizeWithCurrentAnchors(RectAxis::HORIZONTAL, size.x);
        rect->SetSizeWithCurrentAnchors(RectAxis::VERTICAL, size.y);
    }
}

void Image::PopulateMesh(UIMeshBuilder& mesh) {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    Rect r = rect->GetRect();
    if (_preserveAspect && _sprite && _sprite->PixelRect().height > 0) {
        float aspect = _sprite->PixelRect().width / _sprite->PixelRect().height;
        // The longer side is cut and the slack split by the pivot. A 200x100 sprite in a 300x100
        // rectangle has aspect 2, so the width becomes 200 and a pivot of 0.5 moves the left edge
        // in by 50. The lower bound on the height avoids dividing by zero.
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * rect->Pivot().x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * rect->Pivot().y;
            r.height = h;
        }
    }
    switch (_type) {
        case Type::SIMPLE:
            AddSimple(mesh, r);
            break;
        case Type::SLICED:
            AddSliced(mesh, r);
            break;
        case Type::FILLED:
            AddFilled(mesh, r);
            break;
    }
}

void Image::AddSimple(UIMeshBuilder& mesh, Rect r) {
    if (!_sprite) {
        mesh.AddSolidQuad(r.Min(), r.Max(), GetColor());
        return;
    }
    mesh.AddQuad({_sprite->Texture().get()}, r.Min(), r.Max(), _sprite->UvMin(), _sprite->UvMax(),
                 GetColor());
}

void Image::AddSliced(UIMeshBuilder& mesh, Rect r) {
    Vector4 b = _sprite ? _sprite->Border() : Vector4{};
    // Without a positive border there is nothing to slice, and this also covers the missing sprite
    // before it is read below.
    if (!_sprite || (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0)) {
        AddSimple(mesh, r);
        return;
    }
    float unitsPerPixel = Sprite::REFERENCE_PIXELS_PER_UNIT / _sprite->PixelsPerUnit();
    // Borders in canvas units, shrunk together when the rectangle is smaller than both.
    float left = b.x * unitsPerPixel, bottom = b.y * unitsPerPixel, right = b.z * unitsPerPixel,
          top = b.w * unitsPerPixel;
    // Left and right borders of 30 each in a width of 40 are scaled by 40/60 to 20 each, so they
    // meet instead of crossing.
    if (left + right > r.width && left + right > 0) {
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > r.height && top + bottom > 0) {
        float k = r.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    Rect px = _sprite->PixelRect();
    float xs[4] = {r.XMin(), r.XMin() + left, r.XMax() - right, r.XMax()};
    float ys[4] = {r.YMin(), r.YMin() + bottom, r.YMax() - top, r.YMax()};
    // The texture is cut at the unscaled borders, so a shrunk corner still shows its whole
    // picture.
    float us[4] = {px.XMin(), px.XMin() + b.x, px.XMax() - b.z, px.XMax()};
    float vs[4] = {px.YMin(), px.YMin() + b.y, px.YMax() - b.w, px.YMax()};
    UITextureRef tex{_sprite->Texture().get()};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Columns or rows without extent, from a zero border or a squeezed middle, add no
            // quad.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            mesh.AddQuad(tex, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, _sprite->UvAt({us[x], vs[y]}),
                         _sprite->UvAt({us[x + 1], vs[y + 1]}), GetColor());
        }
}

void Image::AddFilled(UIMeshBuilder& mesh, Rect r) {
    if (_fillAmount <= 0) return;
    Vector2 p0 = r.Min(), p1 = r.Max();
    Vector2 uv0 = _sprite ? _sprite->UvMin() : Vector2{}, uv1 = _sprite ? _sprite->UvMax() : Vector2{};
    int axis = _fillMethod == FillMethod::HORIZONTAL ? 0 : 1;
    // These references point into the corners above, so the changes below reach the quad itself.
    float& a0 = AxisRef(p0, axis);
    float& a1 = AxisRef(p1, axis);
    float& t0 = AxisRef(uv0, axis);
    float& t1 = AxisRef(uv1, axis);
    // Position and texture are cropped by the same fraction, so the picture is uncovered rather
    // than squeezed. For 0 to 200 at 0.25, START keeps 0 to 50 and END keeps 150 to 200.
    if (_fillOrigin == FillOrigin::START) {
        a1 = a0 + (a1 - a0) * _fillAmount;
        t1 = t0 + (t1 - t0) * _fillAmount;
    } else {
        a0 = a1 - (a1 - a0) * _fillAmount;
        t0 = t1 - (t1 - t0) * _fillAmount;
    }
    if (!_sprite) {
        mesh.AddSolidQuad(p0, p1, GetColor());
        return;
    }
    mesh.AddQuad({_sprite->Texture().get()}, p0, p1, uv0, uv1, GetColor());
}

void RawImage::PopulateMesh(UIMeshBuilder& mesh) {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    Rect r = rect->GetRect();
    if (!_texture && !_rendered) {
        mesh.AddSolidQuad(r.Min(), r.Max(), GetColor());
        return;
    }
    mesh.AddQuad({_texture.get(), _rendered.get(), 0}, r.Min(), r.Max(), _uvRect.Min(), _uvRect.Max(),
                 GetColor());
}

}  // namespace nimbrel
