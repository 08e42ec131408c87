#pragma once
// Option parsing shared by the viewer and the tools, on CLI11: --help and --version print
// on stdout and end the program with exit code 0; any mistake is one line on stderr and
// exit code 2. Parsing itself prints nothing, so tests read the texts.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zembrik {

constexpr int EXIT_BAD_USAGE = 2;

enum class CommandLineAction { run, print_and_exit, refuse };

struct CommandLineResult {
    CommandLineAction action = CommandLineAction::run;
    std::string text; // the help or version text, or the reason for refusing
};

// The project's version, as --version and the About box show it.
const char* program_version();

// A CLI11 app named program, with --help and --version; later options given again
// replace earlier ones, as they always have.
void set_up_command_line(CLI::App& app, const std::string& program, const std::string& description);

// args without the program name.
CommandLineResult parse_command_line(CLI::App& app, std::span<const std::string_view> args);

// Prints what the result asks for: help and version on stdout, a refusal as
// "PROGRAM: REASON (usage: USAGE; --help lists every option)" on stderr. Returns the exit
// code to end with, or nothing when the program runs.
std::optional<int> finish_command_line(const CommandLineResult& result, std::string_view program,
                                       std::string_view usage);
// The text finish_command_line prints for the result (its refusal as one line), and the
// exit code it returns; for a program that shows them elsewhere than on a console.
std::string command_line_text(const CommandLineResult& result, std::string_view program,
                              std::string_view usage);
int command_line_exit_code(const CommandLineResult& result);

// CLI11 validators for the values our options take.
CLI::Validator non_empty_text();
CLI::Validator finite_number();
// A whole number in lo..hi (the help says the range in the option's own words).
CLI::Validator whole_number_in(int32_t lo, int32_t hi);

} // namespace zembrik
