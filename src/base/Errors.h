#pragma once
// The exception types that cross module boundaries. Item problems are status codes, not exceptions;
// these are for bad input files, bad arguments and programming errors that a caller reports.

#include <stdexcept>
#include <string>

namespace qorv {

// A failure with a message meant for the user.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that is not a valid number or date.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace qorv
