#include "engine/localization/LocalizationManager.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/core/AssetPath.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace nimbrel {
namespace {

struct Table {
    std::vector<std::string> languages;
    // term -> one text per language (empty: not translated)
    std::unordered_map<std::string, std::vector<std::string>> terms;
};

std::shared_ptr<const Table> ReadTable(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Table>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(path); it != cache.end()) return it->second;

    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(Str("LocalizationManager :: ReadTable :: cannot open '", path, "'"));
        return nullptr;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    nlohmann::json json = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("languages") ||
        !json["languages"].is_array() || !json.contains("terms") || !json["terms"].is_object()) {
        Log::Error(Str("LocalizationManager :: ReadTable :: '", path,
                       "' is not a table of the form {\"languages\": [...], \"terms\": {...}}"));
        return nullptr;
    }
    auto table = std::make_shared<Table>();
    for (auto& language : json["languages"])
        if (language.is_string()) table->languages.push_back(language.get<std::string>());
    if (table->languages.empty()) {
        Log::Error(Str("LocalizationManager :: ReadTable :: '", path, "' names no language"));
        return nullptr;
    }
    for (auto& [term, texts] : json["terms"].items()) {
        if (!texts.is_array()) {
            Log::Warning(
                Str("LocalizationManager :: ReadTable :: term '", term, "' is not a list of texts; skipped"));
            continue;
        }
        std::vector<std::string> row(table->languages.size());
        for (size_t i = 0; i < row.size() && i < texts.size(); ++i)
            if (texts[i].is_string()) row[i] = texts[i].get<std::string>();
        table->terms.emplace(term, std::move(row));
    }
    cache[path] = table;
    return table;
}

// Per-engine state: the table in use, the current language, the event.
class LocalizationSystem : public EngineSystem {
public:
    LocalizationSystem() { table = ReadTable(AssetPath(LocalizationManager::DEFAULT_TABLE)); }
    std::shared_ptr<const Table> table;
    size_t language = 0;
    Event<> onLanguageChanged;
};

LocalizationSystem& State() {
    return Engine::Current().GetSystem<LocalizationSystem>();
}

const std::vector<std::string>* RowFor(const LocalizationSystem& s, std::string_view term) {
    if (!s.table) return nullptr;
    auto it = s.table->terms.find(std::string(term));
    return it == s.table->terms.end() ? nullptr : &it->second;
}

}  // namespace

std::optional<std::string> LocalizationManager::GetTranslation(std::string_view term, bool) {
    LocalizationSystem& s = State();
    const std::vector<std::string>* row = RowFor(s, term);
    if (!row) return std::nullopt;
    if (s.language < row->size() && !(*row)[s.language].empty()) return (*row)[s.language];
    if (!row->empty() && !(*row)[0].empty()) return (*row)[0];
    return std::nullopt;
}

bool LocalizationManager::HasTranslation(std::string_view term) {
    return GetTranslation(term).has_value();
}

std::string LocalizationManager::Translate(std::string_view term) {
    std::optional<std::string> text = GetTranslation(term);
    return text ? *text : std::string(term);
}

const std::vector<std::string>& LocalizationManager::Languages() {
    static const std::vector<std::string> NONE;
    LocalizationSystem& s = State();
    return s.table ? s.table->languages : NONE;
}

std::string LocalizationManager::CurrentLanguage() {
    LocalizationSystem& s = State();
    if (!s.table || s.language >= s.table->languages.size()) return DEFAULT_LANGUAGE;
    return s.table->languages[s.language];
}

bool LocalizationManager::SetLanguage(std::string_view language) {
    LocalizationSystem& s = State();
    if (!s.table) return false;
    auto& languages = s.table->languages;
    auto it = std::find(languages.begin(), languages.end(), language);
    if (it == languages.end()) {
        Log::Warning(Str("LocalizationManager :: SetLanguage :: unknown language '", language, "'; kept ",
                         CurrentLanguage()));
        return false;
    }
    size_t index = static_cast<size_t>(it - languages.begin());
    if (index == s.language) return true;
    s.language = index;
    s.onLanguageChanged.Invoke();
    return true;
}

bool LocalizationManager::SetLanguageFromOption(std::string_view optionTerm) {
    std::string_view prefix = LANGUAGE_OPTION_PREFIX;
    if (optionTerm.substr(0, prefix.size()) != prefix) {
        Log::Warning(Str("LocalizationManager :: SetLanguageFromOption :: '", optionTerm,
                         "' is not a language option term"));
        return false;
    }
    return SetLanguage(optionTerm.substr(prefix.size()));
}

Event<>& LocalizationManager::OnLanguageChanged() {
    return State().onLanguageChanged;
}

bool LocalizationManager::LoadTable(const std::string& path) {
    std::shared_ptr<const Table> table = ReadTable(path);
    if (!table) return false;
    LocalizationSystem& s = State();
    std::string current = CurrentLanguage();
    s.table = std::move(table);
    auto& languages = s.table->languages;
    auto it = std::find(languages.begin(), languages.end(), current);
    s.language = it == languages.end() ? 0 : static_cast<size_t>(it - languages.begin());
    s.onLanguageChanged.Invoke();
    return true;
}

}  // namespace nimbrel
