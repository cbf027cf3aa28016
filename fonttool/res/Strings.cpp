/*
 * Holds the tool's user messages in English and Japanese, looked up by number, and picks the
 * language from the locale variables. LoadMessage returns LoadString's text with CR LF line ends
 * turned into LF.
 */
#include "fonttool/res/Strings.h"

#include <string_view>

namespace corvelle {

namespace {

struct Entry {
    int id;
    const char* english;
    const char* japanese;
};

constexpr Entry kStrings[] = {
    {1, "Corvelle - Change PDF's type1 font to CID font", "Corvelle - PDFのフォントを差し替えます"},
    {2, "All done.", "終了しました。"},
    {3, "Error has occurred. Cancel all.", "エラーが発生しました。中止します。"},
    {4, "Aborted. PDF file may have broken.", "異常が発生しました。ファイルが破損したかも知れません。"},
    {5, "Canceled. Not changed.", "中止しました。変更されていません。"},
    {6, "No font found to change.\r\nThe file has already been processed or unrelated.",
     "差し替えられるフォントが見つかりませんでした。\r\n既に処理済みか、対象外のファイルです。"},
    {7, "File can NOT be opened. retry?", "ファイルを開けませんでした。再試行しますか？"},
    {8, "File is not exists.", "ファイルが見つかりませんでした。"},
    {9, "File is not PDF.", "ファイルがPDFではありません。"},
    {10, "Unsupported version.", "対応していないバージョンです。"},
    {11, "File is too big.", "ファイルが大き過ぎます。"},
    {12, "Part of the file cannot be read; it may be damaged. Not changed.",
     "ファイルの一部を読み込めません。破損している可能性があります。変更されていません。"},
};

} // namespace

Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang)
{
    // The first set variable decides alone: LC_ALL="C" with LANG="ja_JP.UTF-8" gives English.
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value && *value)
            return std::string_view(value).substr(0, 2) == "ja" ? Language::japanese : Language::english;
    }
    return Language::english;
}

std::string LoadString(int id, Language language)
{
    // The search is linear; an id missing from the table, such as 0 or 13, gives an empty string.
    for (const Entry& entry : kStrings) {
        if (entry.id == id)
            return language == Language::japanese ? entry.japanese : entry.english;
    }
    return {};
}

std::string LoadMessage(int id, Language language)
{
    const std::string text = LoadString(id, language);
    std::string shown;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Only a CR followed by LF is dropped, so "A\r\nB" becomes "A\nB"; a lone CR stays.
        if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'))
            shown += text[at];
    }
    return shown;
}

} // namespace corvelle
