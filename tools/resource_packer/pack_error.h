// A fault in a resource source, reported as "<file>:<line>: <message>" and ending the build step.
#pragma once

#include <stdexcept>
#include <string>

namespace resource_packer {

class PackError : public std::runtime_error {
 public:
  PackError(const std::string& file, int line, const std::string& message)
      : std::runtime_error(line > 0 ? file + ":" + std::to_string(line) + ": " + message
                                    : file + ": " + message) {}
};

}  // namespace resource_packer
