/*
 * Translates one statement of the Jet dialect into the engine's SQL. Tokenize splits the text into
 * tokens that hold byte offsets, and TranslateJet looks at the leading keyword and collects Edits,
 * which are replacements over those offsets. The edits replace @@IDENTITY with a number,
 * DISTINCTROW with DISTINCT, drop TOP n in favour of an appended LIMIT, and drop the star of
 * DELETE * FROM. Apply then splices the edits into the text. A select without DISTINCT also gets a
 * second version that carries the row id, and inserts and updates record their target table.
 */
#include "platform/db/JetSql.h"

#include "platform/base/NumberFormat.h"
#include "platform/db/Error.h"
#include "platform/db/NoCase.h"

#include <algorithm>
#include <vector>

namespace db {
namespace {

// begin and end are byte offsets into the SQL text, end exclusive.
struct Token {
    enum class Kind { Word, Number, String, QuotedName, Identity, Semicolon, Other };
    Kind kind;
    std::size_t begin;
    std::size_t end;
};

bool IsWordStart(unsigned char c)
{
    // Bytes of 0x80 and above count as letters, so names written in UTF-8 tokenize as words.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool IsWordChar(unsigned char c)
{
    return IsWordStart(c) || (c >= '0' && c <= '9') || c == '$';
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Whitespace and comments produce no tokens; an unclosed quote or block comment throws.
std::vector<Token> Tokenize(std::string_view s)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    const std::size_t n = s.size();
    // This returns the index just past the closing character. For example, 'it''s' is one token
    // because the doubled quote is skipped, while a bracket name ends at its first ].
    auto closeQuote = [&](char close, std::size_t start) {
        std::size_t j = start + 1;
        for (;;) {
            if (j >= n)
                throw Error("SQL 文の引用符が閉じていません。");
            if (s[j] == close) {
                // A doubled quote stands for itself inside '...' and "...".
                if (close != ']' && j + 1 < n && s[j + 1] == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
    };
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            ++i;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            // A line comment stops before the newline, and that newline is skipped as whitespace
            // on the next pass.
            while (i < n && s[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const auto close = s.find("*/", i + 2);
            if (close == std::string_view::npos)
                throw Error("SQL 文の注釈が閉じていません。");
            i = close + 2;
        } else if (c == '\'') {
            const std::size_t end = closeQuote('\'', i);
            tokens.push_back({Token::Kind::String, i, end});
            i = end;
        } else if (c == '"' || c == '`' || c == '[') {
            const std::size_t end = closeQuote(c == '[' ? ']' : static_cast<char>(c), i);
            tokens.push_back({Token::Kind::QuotedName, i, end});
            i = end;
        } else if (c == '@' && i + 1 < n && s[i + 1] == '@') {
            std::size_t j = i + 2;
            while (j < n && IsWordChar(static_cast<unsigned char>(s[j])))
                ++j;
            // Only @@identity, in any case, becomes an Identity token; other @@ names pass through
            // unchanged as Other.
            const bool identity = detail::EqualsNoCase(s.substr(i + 2, j - i - 2), "identity");
            tokens.push_back({identity ? Token::Kind::Identity : Token::Kind::Other, i, j});
            i = j;
        } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(static_cast<unsigned char>(s[i + 1])))) {
            std::size_t j = i;
            // A number runs over letters and dots as well, so 12.5, 1e5 and 3abc are each one
            // Number token.
            while (j < n && (IsWordChar(static_cast<unsigned char>(s[j])) || s[j] == '.'))
                ++j;
            tokens.push_back({Token::Kind::Number, i, j});
            i = j;
        } else if (IsWordStart(c)) {
            std::size_t j = i;
            while (j < n && IsWordChar(static_cast<unsigned char>(s[j])))
                ++j;
            tokens.push_back({Token::Kind::Word, i, j});
            i = j;
        } else if (c == ';') {
            tokens.push_back({Token::Kind::Semicolon, i, i + 1});
            ++i;
        } else {
            tokens.push_back({Token::Kind::Other, i, i + 1});
            ++i;
        }
    }
    return tokens;
}

struct Edit {
    std::size_t begin;
    std::size_t end;
    std::string text;
};

std::string Apply(std::string_view s, std::vector<Edit> edits)
{
    // Edits are spliced in order of begin and are taken not to overlap. An edit whose begin equals
    // its end inserts text. The vector is passed by value, so the caller can apply its list again
    // later.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    std::string out;
    out.reserve(s.size() + 32);
    std::size_t at = 0;
    for (const Edit& e : edits) {
        out.append(s.substr(at, e.begin - at));
        out += e.text;
        at = e.end;
    }
    out.append(s.substr(at));
    return out;
}

std::string Unquote(std::string_view name)
{
    // Only the first and last characters are stripped, so doubled quotes inside the name stay as
    // written.
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '`' || name.front() == '['))
        return std::string(name.substr(1, name.size() - 2));
    return std::string(name);
}

} // namespace

JetStatement TranslateJet(std::string_view sql, std::int64_t identity)
{
    std::vector<Token> tokens = Tokenize(sql);

    // One statement per call; a trailing ";" is allowed.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // At the first semicolon every later token must also be a semicolon: "a;;" passes, while
        // "a; b" throws.
        if (tokens[i].kind != Token::Kind::Semicolon)
            continue;
        for (std::size_t j = i + 1; j < tokens.size(); ++j) {
            if (tokens[j].kind != Token::Kind::Semicolon)
                throw Error("SQL 文は一度に一つだけ実行できます。");
        }
        // Cutting the text at the semicolon keeps every earlier token's offsets valid for text()
        // and Apply.
        sql = sql.substr(0, tokens[i].begin);
        tokens.resize(i);
        break;
    }
    if (tokens.empty())
        throw Error("SQL 文が空です。");

    auto text = [&](std::size_t i) { return sql.substr(tokens[i].begin, tokens[i].end - tokens[i].begin); };
    auto isWord = [&](std::size_t i, std::string_view word) {
        return i < tokens.size() && tokens[i].kind == Token::Kind::Word && detail::EqualsNoCase(text(i), word);
    };

    JetStatement out;
    std::vector<Edit> edits;
    for (const Token& t : tokens) {
        // Every @@IDENTITY in any kind of statement becomes the given number as an integer
        // literal.
        if (t.kind == Token::Kind::Identity)
            edits.push_back({t.begin, t.end, base::FormatInt(identity)});
    }

    std::string limit;
    bool distinct = false;
    if (isWord(0, "select")) {
        out.kind = JetStatement::Kind::Select;
        std::size_t next = 1;
        if (isWord(next, "distinct") || isWord(next, "distinctrow") || isWord(next, "all")) {
            // With DISTINCT, adding the row id would make each row unique, which is why such
            // selects later get no row-id version.
            distinct = !isWord(next, "all");
            if (isWord(next, "distinctrow"))
                edits.push_back({tokens[next].begin, tokens[next].end, "DISTINCT"});
            ++next;
        }
        if (isWord(next, "top") && next + 1 < tokens.size() && tokens[next + 1].kind == Token::Kind::Number) {
            const std::string_view count = text(next + 1);
            // Only an all-digit count is rewritten. For example, "SELECT TOP 5 a FROM t" becomes
            // "SELECT  a FROM t LIMIT 5", while TOP 1.5 is left as it is.
            if (std::all_of(count.begin(), count.end(), [](char c) { return IsDigit(static_cast<unsigned char>(c)); })) {
                edits.push_back({tokens[next].begin, tokens[next + 1].end, {}});
                limit = " LIMIT " + std::string(count);
            }
        }
    } else if (isWord(0, "insert")) {
        out.kind = JetStatement::Kind::Insert;
        for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
            // The table is the token after the first INTO, with its quotes removed.
            if (isWord(i, "into")) {
                out.table = Unquote(text(i + 1));
                break;
            }
        }
    } else if (isWord(0, "update")) {
        out.kind = JetStatement::Kind::Update;
        if (tokens.size() > 1 && (tokens[1].kind == Token::Kind::Word || tokens[1].kind == Token::Kind::QuotedName))
            out.table = Unquote(text(1));
    } else if (isWord(0, "delete")) {
        out.kind = JetStatement::Kind::Delete;
        // "DELETE * FROM t" becomes "DELETE  FROM t"; any other DELETE form is passed on
        // unchanged.
        if (tokens.size() > 2 && tokens[1].kind == Token::Kind::Other && text(1) == "*" && isWord(2, "from"))
            edits.push_back({tokens[1].begin, tokens[1].end, {}});
    }

    out.sql = Apply(sql, edits) + limit;
    if (out.kind == JetStatement::Kind::Select && !distinct) {
        // The row id goes last in the select list, so that column numbers in
        // ORDER BY keep their meaning.
        int depth = 0;
        // Depth tracks parentheses so that only a FROM at the top level is used. In "SELECT a,
        // (SELECT max(b) FROM u) FROM t" the row id goes before the second FROM.
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            const std::string_view t = text(i);
            if (tokens[i].kind == Token::Kind::Other && t == "(")
                ++depth;
            else if (tokens[i].kind == Token::Kind::Other && t == ")")
                --depth;
            else if (depth == 0 && isWord(i, "from")) {
                // This zero-width edit is added to the earlier ones, so both versions share every
                // other translation. Without a top-level FROM, sqlWithRowid stays empty.
                edits.push_back({tokens[i].begin, tokens[i].begin, ", rowid AS " + std::string(kRowidColumn) + " "});
                out.sqlWithRowid = Apply(sql, edits) + limit;
                break;
            }
        }
    }
    return out;
}

} // namespace db
