#pragma once
// Top-level JSON arrays through the record serialiser, which reads and writes objects only: the array travels
// as the one member "Items" of a wrapper object, {"Items": [...]}.
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace nimbrel {

class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> Items;

        static const JsonFieldTable<Wrapper>& Fields() {
            static const auto fields = JsonFields<Wrapper>(JsonField("Items", &Wrapper::Items));
            return fields;
        }
    };

    // The wrapped array; empty (logged) when the text is not such an object.
    template <class T>
    static std::vector<T> FromJson(std::string_view json) {
        std::vector<T> items;
        TryFromJson(json, items);
        return items;
    }

    // False (logged) when the text is not a wrapper object; `items` is then left empty.
    template <class T>
    static bool TryFromJson(std::string_view json, std::vector<T>& items) {
        Wrapper<T> wrapper;
        items.clear();
        if (!nimbrel::FromJson(json, wrapper)) return false;
        items = std::move(wrapper.Items);
        return true;
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        Wrapper<T> wrapper;
        wrapper.Items = array;
        return nimbrel::ToJson(wrapper, prettyPrint);
    }
};

}  // namespace nimbrel
