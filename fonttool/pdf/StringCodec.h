#pragma once
#include <string>
#include <string_view>

namespace corvelle {

// The bytes a literal-string token stands for; throws PDF::LogicError
// "Without string closing parenthesis" when it is not closed.
std::string DecodeLiteral(std::string_view token);
void DecodeLiteralTo(std::string& out, std::string_view token);
// Appends a literal-string token for the bytes.
void AppendLiteral(std::string& out, std::string_view bytes);
// The bytes of a hexadecimal-string token.
std::string DecodeHex(std::string_view token);
void DecodeHexTo(std::string& out, std::string_view token);
// Appends a hexadecimal-string token for the bytes.
void AppendHex(std::string& out, std::string_view bytes);

} // namespace corvelle
