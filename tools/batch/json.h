// json.h — what the JSON and the SARIF writers share: the library's document type and the two
// ways they use it for large reports.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace batch {

// Fields keep the order they are written in, so a document reads as it was put together.
using Json = nlohmann::ordered_json;

// An object with room for its fields. The library keeps an object's fields in a vector whose
// elements it cannot move (their keys are const): each time it grows, it copies what it holds,
// a whole list of findings, files or rules included.
inline Json Object(size_t fields) {
  Json object = Json::object();
  object.get_ref<Json::object_t &>().reserve(fields);
  return object;
}

// Where the elements of a large array go in a document written with that array empty: just
// after the "[" of `emptyArray` (its key, as the dump writes it, and "[]"). Strings are written
// escaped, so a key with its quotes is found only where it is a key.
inline size_t ArrayContentAt(const std::string &frame, std::string_view emptyArray) {
  const size_t at = frame.find(emptyArray);
  if (at == std::string::npos) {
    throw std::logic_error("report: no " + std::string(emptyArray) + " to fill");
  }
  return at + emptyArray.size() - 1;
}

}  // namespace batch
