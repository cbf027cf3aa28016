/*
 * A QTranslator that answers from a fixed table. translate scans the table for an exact match of
 * context and source and returns the Japanese text. Otherwise it returns an empty string, and
 * QCoreApplication::translate then moves on to the next installed translator. The table holds no
 * data beyond these literals, and loading nothing from files is needed.
 */
#include "platform/ui/QtDialogTexts.h"

#include <cstring>

namespace ui {
namespace {

// Context and source must equal Qt's strings byte for byte, since lookup uses strcmp; a text Qt
// rewords no longer matches and shows in English again.
struct Text {
    const char* context;
    const char* source;
    const char* japanese;
};

// Qt's context and English text, as Qt's dialogs ask for them, and the
// Japanese a Japanese desktop shows there.
constexpr Text kTexts[] = {
    // Print dialog, "印刷部数" tab: the page range written out.
    {"QPrintSettingsOutput", "Pages", "ページ指定"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "印刷するページや範囲をカンマで区切って指定します。範囲は 2 つのページ番号をハイフンでつなぎます。"
     "例: 3,5-7,9 で 3、5、6、7、9 ページを印刷します。"},
    // Print dialog, "オプション" tab.
    {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
    {"QPrintSettingsOutput", "Off", "なし"},
    {"QPrintSettingsOutput", "Long side binding", "長辺綴じ"},
    {"QPrintSettingsOutput", "Short side binding", "短辺綴じ"},
    {"QPrintDialog", "Invalid Pages Definition", "ページ指定の誤り"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges and "
     "make sure ranges do not intersect with each other.",
     "%1 は正しい書き方ではありません。ページや範囲は ',' で区切り、範囲は '-' でつなぎ、範囲どうしが重ならないように"
     "してください。"},
    {"QPrintDialog", "Duplex Settings Conflicts", "両面印刷の設定の競合"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "両面印刷の設定が競合しています。修正しますか?"},
    // Printer properties dialog.
    {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "一部のオプションが競合しています。修正してください。"},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", "ページ設定の競合"},
    {"QPrintPropertiesDialog", "There are conflicts in page setup options. Do you want to fix them?",
     "ページ設定のオプションが競合しています。修正しますか?"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", "詳細設定の競合"},
    {"QPrintPropertiesDialog", "There are conflicts in some advanced options. Do you want to fix them?",
     "一部の詳細設定が競合しています。修正しますか?"},
};

} // namespace

QString QtDialogTexts::translate(const char* context, const char* source, const char* disambiguation,
                                 int /*n*/) const
{
    // A null context or source, or any non-empty disambiguation, is never answered, as no entry
    // carries a disambiguation. The plural count is ignored, so every count gets the same text.
    if (!context || !source || (disambiguation && *disambiguation))
        return {};
    // A linear scan of the short table; the first matching entry wins, so a repeated pair would
    // hide the later one.
    for (const Text& text : kTexts) {
        if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, source) == 0)
            return QString::fromUtf8(text.japanese);
    }
    // Empty means "not handled here", not an empty translation.
    return {};
}

} // namespace ui
