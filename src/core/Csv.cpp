#include "core/Csv.h"

#include <stdexcept>

namespace qorv {

std::string CsvFormatRow(const std::vector<std::string>&, const TCsvFormat&) {
  throw std::logic_error("CsvFormatRow: not built yet");
}

}  // namespace qorv
