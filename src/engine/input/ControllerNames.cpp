/*
 * Turns a USB vendor id and a driver's product name into names that can be shown and matched.
 * VendorWord scans a small table; HardwareName uses its answer to decide whether a maker's word
 * goes in front of the product name. SanitizeControllerName works on raw driver text, one UTF-8
 * sequence at a time. Nothing here keeps state, so the functions can be called in any order.
 */
#include "engine/input/ControllerNames.h"

#include <array>
#include <utility>

namespace nimbrel {
namespace {

struct Vendor {
    uint16_t id;
    std::string_view word;
};

// Makers of gamepads and of the odd radio, by USB vendor id. Radios mostly ship on shared ids
// (STMicroelectronics, pid.codes) that name no maker, so those are deliberately absent.
constexpr std::array<Vendor, 18> VENDORS{{
    {0x044F, "Thrustmaster"},
    {0x045E, "Microsoft"},
    {0x046D, "Logitech"},
    {0x054C, "Sony"},
    {0x057E, "Nintendo"},
    {0x0738, "Mad Catz"},
    {0x0955, "NVIDIA"},
    {0x0E6F, "PDP"},
    {0x0F0D, "Hori"},
    {0x146B, "Nacon"},
    {0x1532, "Razer"},
    {0x1949, "Amazon"},
    {0x18D1, "Google"},
    {0x20D6, "PowerA"},
    {0x24C6, "PowerA"},
    {0x28DE, "Valve"},
    {0x2DC8, "8BitDo"},
    {0x3537, "GameSir"},
}};

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

// Folds ASCII letters by hand, so the result does not depend on the locale. A text shorter than
// the prefix cannot match.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not one (overlong forms, surrogates
// and code points above U+10FFFF included).
size_t ValidSequenceLength(std::string_view text, size_t i) {
    // The index must lie inside the text, because the lead byte is read before any length check.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t codePoint = 0;
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could begin nothing but overlong forms, so the two-byte range starts at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    if (length == 3 && (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF))) return 0;
    if (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)) return 0;
    return length;
}

}  // namespace

std::string_view VendorWord(uint16_t vendorId) {
    for (const Vendor& v : VENDORS)
        if (v.id == vendorId) return v.word;
    return {};
}

std::string HardwareName(uint16_t vendorId, std::string_view productName) {
    const std::string_view word = VendorWord(vendorId);
    if (word.empty() || StartsWithIgnoringCase(productName, word)) return std::string(productName);
    if (productName.empty()) return std::string(word);
    std::string name;
    name.reserve(word.size() + 1 + productName.size());
    name.append(word).append(" ").append(productName);
    return name;
}

std::string SanitizeControllerName(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    size_t i = 0;
    while (i < raw.size()) {
        const size_t length = ValidSequenceLength(raw, i);
        const unsigned char lead = static_cast<unsigned char>(raw[i]);
        const bool control = length == 1 && (lead < 0x20 || lead == 0x7F);
        const std::string_view piece = (length == 0 || control) ? REPLACEMENT : raw.substr(i, length);
        // The check comes before the append, so a sequence is kept whole or left out. A
        // replacement takes three bytes: 85 of them fill 255 bytes and the next one ends the loop.
        if (out.size() + piece.size() > MAX_CONTROLLER_NAME_BYTES) break;
        out.append(piece);
        // A bad byte is skipped alone so that decoding can pick up right after it: E2 82 41
        // becomes two replacements and then "A".
        i += length == 0 ? 1 : length;
    }
    return out;
}

}  // namespace nimbrel
