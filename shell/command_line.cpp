#include "shell/command_line.h"

#include <cmath>
#include <cstdio>

#ifndef ZEMBRIK_VERSION
#error "ZEMBRIK_VERSION comes from the CMake project version"
#endif

namespace zembrik {

const char* program_version() {
    return ZEMBRIK_VERSION;
}

void set_up_command_line(CLI::App& app, const std::string& program,
                         const std::string& description) {
    app.name(program);
    app.description(description);
    app.set_help_flag("-h,--help", "print this help and exit");
    app.set_version_flag("--version", program + " " + program_version(),
                         "print the version and exit");
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Options begin with - on every platform: a path such as /tmp/page.txt (which Windows
    // takes as one on the current drive) is an argument, not a Windows-style option.
    app.allow_windows_style_options(false);
}

namespace {

// A refusal is one line, though it may quote an argument holding any byte: control
// bytes become '?', as in the loader's warnings.
CommandLineResult refusal(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return {CommandLineAction::refuse, std::move(text)};
}

// CLI11 says "--page: 1 required N missing" for an option given without its value; the
// user hears what the value is instead.
std::string missing_value(const CLI::App& app, const std::string& what) {
    const std::size_t colon = what.find(':');
    const std::string name = what.substr(0, colon);
    const CLI::Option* option =
        colon == std::string::npos ? nullptr : app.get_option_no_throw(name);
    if (option == nullptr || what.find(" missing") == std::string::npos) return what;
    std::string text = name + " needs a value";
    if (!option->get_type_name().empty()) text += ": " + option->get_type_name();
    if (!option->get_description().empty()) text += ", " + option->get_description();
    return text;
}

} // namespace

CommandLineResult parse_command_line(CLI::App& app, std::span<const std::string_view> args) {
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
#if defined(_WIN32)
    // What every Windows program answers with its usage.
    for (std::string& arg : reversed)
        if (arg == "/?") arg = "--help";
#endif
    try {
        app.parse(reversed);
    } catch (const CLI::CallForVersion& e) {
        return {CommandLineAction::print_and_exit, std::string(e.what()) + "\n"};
    } catch (const CLI::CallForHelp&) {
        return {CommandLineAction::print_and_exit, app.help()};
    } catch (const CLI::CallForAllHelp&) {
        return {CommandLineAction::print_and_exit, app.help()};
    } catch (const CLI::ExtrasError&) {
        // CLI11 lists every extra argument; the first one is what the user needs to see.
        const std::vector<std::string> extras = app.remaining();
        const std::string first = extras.empty() ? std::string() : extras.front();
        const bool looks_like_option = first.size() > 1 && first[0] == '-';
        return refusal((looks_like_option ? "unknown option " : "unexpected argument ") + first);
    } catch (const CLI::ArgumentMismatch& e) {
        return refusal(missing_value(app, e.what()));
    } catch (const CLI::ParseError& e) {
        return refusal(e.what());
    }
    return {};
}

std::string command_line_text(const CommandLineResult& result, std::string_view program,
                              std::string_view usage) {
    if (result.action != CommandLineAction::refuse) return result.text;
    return std::string(program) + ": " + result.text + " (usage: " + std::string(usage) +
           "; --help lists every option)\n";
}

int command_line_exit_code(const CommandLineResult& result) {
    return result.action == CommandLineAction::refuse ? EXIT_BAD_USAGE : 0;
}

std::optional<int> finish_command_line(const CommandLineResult& result, std::string_view program,
                                       std::string_view usage) {
    if (result.action == CommandLineAction::run) return std::nullopt;
    const std::string text = command_line_text(result, program, usage);
    std::fwrite(text.data(), 1, text.size(),
                result.action == CommandLineAction::refuse ? stderr : stdout);
    return command_line_exit_code(result);
}

CLI::Validator non_empty_text() {
    return CLI::Validator(
        [](const std::string& s) { return s.empty() ? std::string("must not be empty") : ""; }, "",
        "non-empty");
}

CLI::Validator finite_number() {
    return CLI::Validator(
        [](const std::string& s) {
            double v = 0;
            return CLI::detail::lexical_cast(s, v) && std::isfinite(v)
                       ? std::string()
                       : "not a finite number: " + s;
        },
        "", "finite");
}

CLI::Validator whole_number_in(int32_t lo, int32_t hi) {
    return CLI::Validator(
        [lo, hi](const std::string& s) {
            int64_t v = 0;
            if (CLI::detail::lexical_cast(s, v) && v >= lo && v <= hi) return std::string();
            return s + " is not a whole number in " + std::to_string(lo) + ".." +
                   std::to_string(hi);
        },
        "", "");
}

} // namespace zembrik
