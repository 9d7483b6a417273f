/*
 * Builds the gates of a track from scaled unit boxes and registers one build function for each
 * template name. The three decoration builders send every box through Part, directly or by way of
 * Post, so what is drawn and what can be hit share one transform. The timing gate instead gets a
 * trigger box and an arrow icon, which it hands to its DetectionGate. All builders work in the
 * root's local space with the opening centred on the origin.
 */
#include "content/GateTemplates.h"

#include <cmath>

#include "content/Layers.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "race/DetectionGate.h"

namespace nimbrel {
namespace {

// Bars are placed half a thickness outside the opening, so a thicker bar grows outwards and leaves
// the opening's size alone.
constexpr float BAR = 0.2f;           // thickness of frame bars and posts
constexpr float POLE = 0.1f;          // flag poles
constexpr int ARCH_SEGMENTS = 9;      // boxes that make the round top
constexpr float ICON_LENGTH = 0.28f;  // the direction icon before its distance scale

constexpr Color GATE_ORANGE{1.0f, 0.42f, 0.05f};
constexpr Color GATE_WHITE{0.95f, 0.95f, 0.95f};
constexpr Color POST_GREY{0.22f, 0.23f, 0.26f};
constexpr Color ARCH_BLUE{0.10f, 0.45f, 0.95f};
constexpr Color FLAG_RED{0.92f, 0.12f, 0.16f};
constexpr Color FLAG_YELLOW{1.0f, 0.85f, 0.1f};

// The icon's own shader: unlit, its colour in "_MainColor", drawn over the gate so it reads from afar.
constexpr const char* ICON_SHADER = "Nimbrel/GateIcon";
// The model matrix arrives as a vertex attribute, not a uniform; a mat4 takes four locations, here
// 4 to 7.
constexpr const char* ICON_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_ViewProj;
void main() {
    gl_Position = u_ViewProj * (a_Model * vec4(a_Position, 1.0));
}
)";
constexpr const char* ICON_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform vec4 _MainColor;
out vec4 o_Color;
void main() {
    o_Color = _MainColor;
}
)";

std::shared_ptr<Material> Lit(Color color) {
    auto material = Material::Create(Shader::LIT);
    material->SetColor(color);
    return material;
}

// Frames glow in their own colour, so a gate reads at a glance against any sky and from its shaded side.
std::shared_ptr<Material> Bright(Color color) {
    auto material = Material::Create(Shader::UNLIT);
    material->SetColor(color);
    return material;
}

// One mesh serves every box, so a box is sized by its transform; editing the mesh would change all
// gates at once.
const std::shared_ptr<Mesh>& UnitBox() {
    static const std::shared_ptr<Mesh> mesh = Mesh::CreateBox(Vector3::One());
    return mesh;
}

// A solid box of the gate: drawn, and something to crash into.
GameObject* Part(GameObject& root, const char* name, Vector3 centre, Vector3 size,
                 const std::shared_ptr<Material>& material, Quaternion rotation = Quaternion::Identity()) {
    GameObject* part = GameObject::Create(name, root.GetTransform());
    Transform* t = part->GetTransform();
    t->SetLocalPosition(centre);
    t->SetLocalRotation(rotation);
    t->SetLocalScale(size);
    part->AddComponent<MeshFilter>()->SetMesh(UnitBox());
    part->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    // No size is set here: the collider relies on the same transform scale as the unit mesh.
    part->AddComponent<BoxCollider>();
    return part;
}

// A post from POST_DEPTH below the opening's middle up to `top`.
void Post(GameObject& root, float x, float thickness, float top, const std::shared_ptr<Material>& material) {
    const float bottom = -GateTemplates::POST_DEPTH;
    // For the square gate `top` is -1.7, which gives a post 28.3 high centred at -15.85. `top` has
    // to stay above -POST_DEPTH, or the height turns negative.
    Part(root, "Post", {x, (top + bottom) * 0.5f, 0}, {thickness, top - bottom, thickness}, material);
}

void BuildSquare(GameObject& root) {
    const Vector2 o = GateTemplates::SQUARE_OPENING;
    auto orange = Bright(GATE_ORANGE), white = Bright(GATE_WHITE), grey = Lit(POST_GREY);
    const float side = o.x * 0.5f + BAR * 0.5f;
    // The horizontal bars are 3.4 wide and cover the corners, so the sides need only the opening's
    // height of 3 and no boxes overlap.
    Part(root, "Top Bar", {0, o.y * 0.5f + BAR * 0.5f, 0}, {o.x + 2 * BAR, BAR, BAR}, orange);
    Part(root, "Bottom Bar", {0, -o.y * 0.5f - BAR * 0.5f, 0}, {o.x + 2 * BAR, BAR, BAR}, white);
    Part(root, "Left Side", {-side, 0, 0}, {BAR, o.y, BAR}, orange);
    Part(root, "Right Side", {side, 0, 0}, {BAR, o.y, BAR}, orange);
    for (float x : {-side, side}) {
        // The posts begin at the underside of the bottom bar, at -1.5 - 0.2 = -1.7.
        const float top = -o.y * 0.5f - BAR;
        Post(root, x, BAR * 0.8f, top, grey);
    }
}

void BuildArch(GameObject& root) {
    const Vector2 o = GateTemplates::ARCH_OPENING;
    auto blue = Bright(ARCH_BLUE), white = Bright(GATE_WHITE);
    // Straight posts up to the opening's middle, then a half ring over the top.
    const float radius = o.x * 0.5f + BAR * 0.5f;
    for (float x : {-radius, radius}) Post(root, x, BAR, 0.0f, blue);
    // A ninth of the half circle at radius 2.1 is 0.733; the extra 8% makes it 0.792. Straight
    // boxes need about 0.776 to meet at the ring's outer edge, so without the extra length wedges
    // would show between them.
    const float segment = Mathf::PI * radius / ARCH_SEGMENTS * 1.08f;
    for (int i = 0; i < ARCH_SEGMENTS; ++i) {
        // The half step aims at the middle of each segment: 10 degrees for the first, 90 for the
        // fifth, 170 for the last.
        const float a = Mathf::PI * (static_cast<float>(i) + 0.5f) / ARCH_SEGMENTS;
        const Vector3 at{radius * std::cos(a), radius * std::sin(a), 0};
        // The box is long along X, so it lies flat at the top, where the angle is 90, and stands
        // almost upright at the ends. Even segments are blue, so both ends match the posts.
        Part(root, "Arch", at, {segment, BAR, BAR}, i % 2 ? white : blue,
             Quaternion::Euler(0, 0, a * Mathf::RAD2DEG - 90.0f));
    }
}

void BuildFlags(GameObject& root) {
    const Vector2 o = GateTemplates::FLAGS_OPENING;
    const float top = o.y * 0.5f + 0.7f;
    const float x = o.x * 0.5f + POLE * 0.5f;
    auto grey = Lit(POST_GREY);
    Post(root, -x, POLE, top, grey);
    Post(root, x, POLE, top, grey);
    // The cloths hang outwards, clear of the opening.
    const Vector3 cloth{0.04f, 1.5f, 0.9f};
    // With the pole top at 3.2 the cloth runs from 1.6 to 3.1 in height, and from -0.95 to -0.05
    // in Z, where it meets the back of the pole.
    Part(root, "Flag", {-x, top - 0.85f, -0.5f}, cloth, Bright(FLAG_RED));
    Part(root, "Flag", {x, top - 0.85f, -0.5f}, cloth, Bright(FLAG_YELLOW));
}

std::shared_ptr<Material> IconMaterial() {
    // Each gate built comes through here, so the shader is registered only the first time, while
    // the material is new for each icon and can be recoloured without touching other gates.
    if (!Shader::TryFind(ICON_SHADER)) {
        RenderState state;
        state.Cull = CullMode::OFF;
        state.Queue = RenderState::QUEUE_TRANSPARENT;
        Shader::Register(Shader::Create(ICON_SHADER, ICON_VERTEX, ICON_FRAGMENT, state));
    }
    auto material = Material::Create(ICON_SHADER);
    // This name has to equal the colour uniform in the fragment shader, or the colour never
    // reaches it.
    material->SetColor(DetectionGate::SHADER_VARIABLE_NAME, Color{0, 1, 0, 1});
    return material;
}

void BuildDetectionGate(GameObject& root) {
    root.SetLayer(Layers::RACE_GATES);
    auto* box = root.AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    // One unit wide and high, so the X and Y scale of the placed gate are directly the size of the
    // trigger.
    box->SetSize({1, 1, DetectionGate::DEFAULT_TRIGGER_SCALE_Z});
    auto* gate = root.AddComponent<DetectionGate>();

    // An arrow along the icon's +Z: a shaft and a flat head, one material.
    GameObject* icon = GameObject::Create("Direction Icon", root.GetTransform());
    icon->SetLayer(Layers::RACE_GATES);
    auto material = IconMaterial();
    auto shape = [&](const char* name, Vector3 centre, Vector3 size, float yaw) {
        GameObject* part = GameObject::Create(name, icon->GetTransform());
        part->SetLayer(Layers::RACE_GATES);
        part->GetTransform()->SetLocalPosition(centre * ICON_LENGTH);
        part->GetTransform()->SetLocalRotation(Quaternion::Euler(0, yaw, 0));
        part->GetTransform()->SetLocalScale(size * ICON_LENGTH);
        part->AddComponent<MeshFilter>()->SetMesh(UnitBox());
        auto* renderer = part->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        renderer->SetCastShadows(ShadowCastingMode::OFF);
        return renderer;
    };
    // Before scaling, the shaft spans -0.55 to 0.15 in Z. The square head, turned by 45 degrees,
    // reaches from about -0.15 to 0.55, so one corner forms the tip and the opposite one overlaps
    // the shaft.
    MeshRenderer* shaft = shape("Shaft", {0, 0, -0.2f}, {0.22f, 0.22f, 0.7f}, 0);
    shape("Head", {0, 0, 0.2f}, {0.5f, 0.22f, 0.5f}, 45);
    gate->SetRotatingIcon(icon->GetTransform(), shaft);
}

}  // namespace

void GateTemplates::Register() {
    Layers::Register();
    Templates::Register(SQUARE, BuildSquare);
    Templates::Register(ARCH, BuildArch);
    Templates::Register(FLAGS, BuildFlags);
    Templates::Register(DETECTION_GATE, BuildDetectionGate);
}

}  // namespace nimbrel
