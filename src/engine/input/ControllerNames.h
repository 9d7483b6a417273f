#pragma once
// How a controller is named. SDL gives a product name and a USB vendor id; the hardware name puts the
// vendor's word in front of the product name ("Sony Wireless Controller") so that the gamepad words the
// controls look for ("sony", "microsoft", ...) find gamepads whose product name alone says nothing. An
// unknown vendor adds no word: radios (often on generic USB vendor ids) keep their own product name.
#include <cstdint>
#include <string>
#include <string_view>

namespace nimbrel {

// The vendor's word for a USB vendor id ("Sony" for 0x054C), or empty when the vendor is not one we know.
std::string_view VendorWord(uint16_t vendorId);

// Vendor word + " " + product name; just the product name when the vendor is unknown or the product name
// already starts with the vendor's word ("Logitech Dual Action" stays as it is).
std::string HardwareName(uint16_t vendorId, std::string_view productName);

// A name as it came from a driver, made safe to show, store in JSON and compare: invalid UTF-8 sequences and
// control characters become U+FFFD, and the result is at most MAX_CONTROLLER_NAME_BYTES long (cut on a
// character boundary).
inline constexpr size_t MAX_CONTROLLER_NAME_BYTES = 256;
std::string SanitizeControllerName(std::string_view raw);

}  // namespace nimbrel
