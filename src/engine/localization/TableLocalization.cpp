/*
 * Reads a JSON table of terms into memory and answers lookups from it by language column. Read
 * parses a file once and shares the immutable result between backends, while each backend keeps
 * its own column index, starting at the first language. InstallLocalizationTables builds a
 * backend, carries the current language over, hands it to the facade and then raises the change
 * event.
 */
#include "engine/localization/TableLocalization.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/AssetPath.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace nimbrel {

std::shared_ptr<const TableLocalization::Table> TableLocalization::Read(const std::string& path) {
    // Tables are immutable once read, so every backend made from one path shares it.
    static std::mutex mutex;
    // Only good tables are stored, so a path that failed is read again on the next call. The lock
    // is held through parsing, which keeps two threads from reading one file twice.
    static std::map<std::string, std::shared_ptr<const Table>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(path); it != cache.end()) return it->second;

    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(Str("TableLocalization :: Load :: cannot open '", path, "'"));
        return nullptr;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    ordered_json json;
    if (!ParseJson(buffer.str(), json) || !json.is_object() || !json.contains("languages") ||
        !json["languages"].is_array() || !json.contains("terms") || !json["terms"].is_object()) {
        Log::Error(Str("TableLocalization :: Load :: '", path,
                       "' is not a table of the form {\"languages\": [...], \"terms\": {...}}"));
        return nullptr;
    }
    auto table = std::make_shared<Table>();
    for (auto& language : json["languages"])
        if (language.is_string()) table->languages.push_back(language.get<std::string>());
    // CurrentLanguage indexes this list without a check, so a table must have at least one
    // language.
    if (table->languages.empty()) {
        Log::Error(Str("TableLocalization :: Load :: '", path, "' names no language"));
        return nullptr;
    }
    for (auto& [term, texts] : json["terms"].items()) {
        if (!texts.is_array()) {
            Log::Warning(
                Str("TableLocalization :: Load :: term '", term, "' is not a list of texts; skipped"));
            continue;
        }
        // Each row is as wide as the language list: with five languages and three texts the last
        // two stay empty, and surplus texts are dropped. An empty text means missing to
        // TryTranslate.
        std::vector<std::string> row(table->languages.size());
        for (size_t i = 0; i < row.size() && i < texts.size(); ++i)
            if (texts[i].is_string()) row[i] = texts[i].get<std::string>();
        table->terms.emplace(term, std::move(row));
    }
    cache[path] = table;
    return table;
}

std::unique_ptr<TableLocalization> TableLocalization::Load(const std::string& path) {
    std::shared_ptr<const Table> table = Read(path);
    if (!table) return nullptr;
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<TableLocalization>(new TableLocalization(std::move(table)));
}

std::unique_ptr<TableLocalization> TableLocalization::LoadDefault() {
    return Load(AssetPath(DEFAULT_TABLE));
}

const std::vector<std::string>& TableLocalization::Languages() const {
    return _table->languages;
}
size_t TableLocalization::TermCount() const {
    return _table->terms.size();
}

std::string TableLocalization::CurrentLanguage() const {
    return _table->languages[_language];
}

bool TableLocalization::SetLanguage(std::string_view language) {
    auto& languages = _table->languages;
    auto it = std::find(languages.begin(), languages.end(), language);
    if (it == languages.end()) return false;
    _language = static_cast<size_t>(it - languages.begin());
    return true;
}

bool TableLocalization::SetLanguageFromTerm(std::string_view term) {
    // "Setting Option/German" has its last slash at 14, so the name starts at 15 and is "German".
    size_t slash = term.rfind('/');
    return SetLanguage(slash == std::string_view::npos ? term : term.substr(slash + 1));
}

bool TableLocalization::TryTranslate(std::string_view term, std::string& text) const {
    auto it = _table->terms.find(std::string(term));
    if (it == _table->terms.end()) return false;
    const std::vector<std::string>& row = it->second;
    // An empty text falls through to the first column. When that is empty too, the result is false
    // and the caller's text is left untouched.
    if (_language < row.size() && !row[_language].empty()) {
        text = row[_language];
        return true;
    }
    if (!row.empty() && !row[0].empty()) {
        text = row[0];
        return true;
    }
    return false;
}

bool InstallLocalizationTables(const std::string& path) {
    std::unique_ptr<TableLocalization> backend =
        path.empty() ? TableLocalization::LoadDefault() : TableLocalization::Load(path);
    if (!backend) return false;
    // Taken before the swap, while the old backend is still installed.
    std::string before = Localization::CurrentLanguage();
    // A language the new table lacks is refused, which leaves the new backend on its first
    // language.
    backend->SetLanguage(before);
    Localization::SetBackend(std::move(backend));
    // Texts may differ even when the language does not: labels show them again.
    Localization::OnLanguageChanged.Invoke();
    return true;
}

}  // namespace nimbrel
