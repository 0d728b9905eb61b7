#include "python/Convert.h"

#include <limits>
#include <string>

namespace py = pybind11;

namespace velox::python {

py::object ToPython(const nlohmann::ordered_json& j) {
  switch (j.type()) {
    case nlohmann::ordered_json::value_t::null:
      return py::none();
    case nlohmann::ordered_json::value_t::boolean:
      return py::bool_(j.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer:
      return py::int_(j.get<std::int64_t>());
    case nlohmann::ordered_json::value_t::number_unsigned:
      return py::int_(j.get<std::uint64_t>());
    case nlohmann::ordered_json::value_t::number_float:
      return py::float_(j.get<double>());
    case nlohmann::ordered_json::value_t::string:
      return py::str(j.get_ref<const std::string&>());
    case nlohmann::ordered_json::value_t::array: {
      py::list list;
      for (const auto& item : j) list.append(ToPython(item));
      return list;
    }
    case nlohmann::ordered_json::value_t::object: {
      py::dict dict;
      for (const auto& item : j.items()) dict[py::str(item.key())] = ToPython(item.value());
      return dict;
    }
    case nlohmann::ordered_json::value_t::binary:
    case nlohmann::ordered_json::value_t::discarded:
      break;
  }
  return py::none();
}

std::string TextOf(py::handle text) {
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
  if (utf8 == nullptr) {
    PyErr_Clear();
    throw py::value_error(py::repr(text).cast<std::string>() +
                          " holds a character that is no Unicode character (a lone surrogate)");
  }
  return std::string(utf8, static_cast<std::size_t>(size));
}

nlohmann::ordered_json FromPython(py::handle value) {
  if (value.is_none()) return nullptr;
  // bool before int: True is an int in Python.
  if (py::isinstance<py::bool_>(value)) return value.cast<bool>();
  if (py::isinstance<py::int_>(value)) {
    int overflow = 0;
    const long long n = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow == 0) return static_cast<std::int64_t>(n);
    // A whole number beyond a double: infinite, which every range refuses as too large.
    return overflow > 0 ? std::numeric_limits<double>::infinity()
                        : -std::numeric_limits<double>::infinity();
  }
  if (py::isinstance<py::float_>(value)) return value.cast<double>();
  if (py::isinstance<py::str>(value)) return TextOf(value);
  if (py::isinstance<py::dict>(value)) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& item : value.cast<py::dict>()) {
      if (!py::isinstance<py::str>(item.first)) throw py::type_error("a key that is not a text");
      j[TextOf(item.first)] = FromPython(item.second);
    }
    return j;
  }
  if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
    nlohmann::ordered_json j = nlohmann::ordered_json::array();
    for (const auto& item : value) j.push_back(FromPython(item));
    return j;
  }
  // NumPy scalars and other numbers.
  if (py::hasattr(value, "__float__") && !py::isinstance<py::str>(value)) {
    return value.cast<double>();
  }
  throw py::type_error("a value of type " +
                       std::string(py::str(value.get_type().attr("__name__"))) +
                       " has no JSON form");
}

}  // namespace velox::python
