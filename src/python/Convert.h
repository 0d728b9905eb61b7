#pragma once
// JSON values as Python objects and back: objects as dicts (in their order), arrays as
// lists, numbers as int or float, texts as str, null as None.
#include <pybind11/pybind11.h>

#include <nlohmann/json.hpp>

namespace velox::python {

pybind11::object ToPython(const nlohmann::ordered_json& j);
// Throws TypeError for a value JSON cannot hold (a set, an object of the module, a dict
// whose keys are not texts).
// A whole number beyond a double is infinite; ValueError for a text that is no Unicode (a
// lone surrogate).
nlohmann::ordered_json FromPython(pybind11::handle value);
// The UTF-8 of a str; ValueError for one that holds a lone surrogate.
std::string TextOf(pybind11::handle text);

}  // namespace velox::python
