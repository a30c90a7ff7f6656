#pragma once
// JSON documents keep their members in the order they were read or added. The getters read one member of an
// object with a fallback and never throw: a missing member, a member of another JSON type, a number out of range
// or a value that is not an object all give the fallback.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace qorv {

using TJson = nlohmann::ordered_json;

std::string GetStr(const TJson& obj, std::string_view key, std::string_view defaultValue);
// Any JSON number: a fractional one is rounded to the nearest integer (halves to even, as Pascal's Round).
int GetInt(const TJson& obj, std::string_view key, int defaultValue);
std::int64_t GetInt64(const TJson& obj, std::string_view key, std::int64_t defaultValue);
bool GetBool(const TJson& obj, std::string_view key, bool defaultValue);
double GetDouble(const TJson& obj, std::string_view key, double defaultValue);
// The member when it is an object (an array); null otherwise. The pointer lives as long as Obj is unchanged.
const TJson* GetObject(const TJson& obj, std::string_view key);
const TJson* GetArray(const TJson& obj, std::string_view key);

// Parses Text; raises Exception "Invalid JSON in <Source>: <reason>" for bad syntax, invalid UTF-8 in a string or
// nesting deeper than any file of ours needs (which could exhaust the stack of later recursive work).
TJson ParseJson(std::string_view text, std::string_view source);
// Indented by 2, UTF-8 without escapes; bytes that are not valid UTF-8 are written as U+FFFD.
std::string DumpJson(const TJson& value);
// Appends Text as DumpJson writes a JSON string, quotes and escapes included, without building a TJson for the
// common file name.
void AppendJsonString(std::string& out, std::string_view text);

// Reads and parses a file (a UTF-8 byte-order mark is skipped); raises Exception when the file cannot be read or
// is not valid JSON.
TJson LoadJsonFile(const std::string& path);
// Writes DumpJson(Value) through an atomic replace; raises Exception on failure.
void SaveJsonFile(const std::string& path, const TJson& value);

}  // namespace qorv
