#pragma once
// The localisation backend of the application: terms ("Category/Key") and their texts in our five languages,
// read from assets/localization/terms.json:
//   {"languages": ["English", "German", ...], "terms": {"<term>": ["<English>", "<German>", ...]}}
// A text missing in the current language falls back to the English (first) column; a term not in the table
// has no translation (the facade then shows the term itself).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/Localization.h"

namespace nimbrel {

class TableLocalization : public LocalizationBackend {
public:
    static constexpr const char* DEFAULT_TABLE = "localization/terms.json";

    // Null (logged) when the file cannot be read or is not a table.
    static std::unique_ptr<TableLocalization> Load(const std::string& path);
    static std::unique_ptr<TableLocalization> LoadDefault();

    // Takes the language an option term names by its last piece ("Setting Option/German"), or a bare name.
    bool SetLanguageFromTerm(std::string_view term) override;
    std::string CurrentLanguage() const override;
    bool TryTranslate(std::string_view term, std::string& text) const override;

    const std::vector<std::string>& Languages() const;
    // Switches without raising anything (the facade raises the change); false for a language not in the
    // table.
    bool SetLanguage(std::string_view language);
    size_t TermCount() const;

private:
    struct Table {
        std::vector<std::string> languages;
        std::unordered_map<std::string, std::vector<std::string>> terms;
    };
    static std::shared_ptr<const Table> Read(const std::string& path);
    explicit TableLocalization(std::shared_ptr<const Table> table) : _table(std::move(table)) {}

    std::shared_ptr<const Table> _table;
    size_t _language = 0;
};

// Installs the shipped tables as the application's localisation, keeping the current language when the table
// has it. False (the old backend kept) when the table cannot be read.
bool InstallLocalizationTables(const std::string& path = {});

}  // namespace nimbrel
