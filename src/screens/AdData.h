#pragma once
// One entry of the promotion list: the link opened on a click and the address of its picture.
#include <string>

#include "engine/json/Json.h"

namespace nimbrel {

struct AdData {
    std::string adUrl;
    std::string adImage;

    static const JsonFieldTable<AdData>& Fields() {
        static const auto fields =
            JsonFields<AdData>(JsonField("adUrl", &AdData::adUrl), JsonField("adImage", &AdData::adImage));
        return fields;
    }
};

}  // namespace nimbrel
