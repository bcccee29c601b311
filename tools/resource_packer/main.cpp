// resource_packer --manifest <file> --output <file.cpp> [--depfile <file.d>]
//                 [--define NAME=VALUE]...
// Turns a resource manifest into a generated C++ source linked into a program. The output is
// rewritten only when its content changes, so unchanged resources cause no rebuild. Each
// --define gives a build value that string tables take in with "\{NAME}".
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/resource_packer/pack.h"

namespace {

struct Options {
  std::filesystem::path manifest;
  std::filesystem::path output;
  std::filesystem::path depfile;
  resource_packer::BuildValues values;
};

// "NAME=VALUE" with a name of upper-case letters, digits and '_'.
bool AddBuildValue(const std::string& definition, resource_packer::BuildValues& values) {
  const std::size_t equals = definition.find('=');
  if (equals == 0 || equals == std::string::npos)
    return false;
  const std::string name = definition.substr(0, equals);
  for (char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  }
  return values.insert_or_assign(name, definition.substr(equals + 1)).second;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--manifest") {
      options.manifest = argv[i + 1];
    } else if (flag == "--output") {
      options.output = argv[i + 1];
    } else if (flag == "--depfile") {
      options.depfile = argv[i + 1];
    } else if (flag == "--define") {
      if (!AddBuildValue(argv[i + 1], options.values))
        return false;
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !options.manifest.empty() && !options.output.empty();
}

bool WriteIfChanged(const std::filesystem::path& path, const std::string& content) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in && std::string(std::istreambuf_iterator<char>(in), {}) == content)
      return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out);
}

// Make-style dependency line; blanks in paths are escaped.
std::string DependencyLine(const std::filesystem::path& output,
                           const std::vector<std::filesystem::path>& inputs) {
  auto escape = [](const std::filesystem::path& path) {
    std::string escaped;
    for (char c : std::filesystem::absolute(path).lexically_normal().string()) {
      if (c == ' ' || c == '#' || c == '$')
        escaped += '\\';
      escaped += c;
    }
    return escaped;
  };
  std::string line = escape(output) + ":";
  for (const auto& input : inputs)
    line += " " + escape(input);
  return line + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << "usage: resource_packer --manifest <file> --output <file.cpp> [--depfile <file>]\n"
                 "                       [--define NAME=VALUE]...\n";
    return 2;
  }
  try {
    const resource_packer::PackResult result =
        resource_packer::Pack(options.manifest, options.values);
    if (!WriteIfChanged(options.output, result.source)) {
      std::cerr << "resource_packer: cannot write " << options.output << "\n";
      return 1;
    }
    if (!options.depfile.empty() &&
        !WriteIfChanged(options.depfile, DependencyLine(options.output, result.inputs))) {
      std::cerr << "resource_packer: cannot write " << options.depfile << "\n";
      return 1;
    }
  } catch (const std::exception& error) {
    std::cerr << "resource_packer: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
