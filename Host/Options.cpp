/*
 * Turns the command line into COptions, or into an exit code when the program should stop at once.
 * describeOptions binds each option to a field of the caller's COptions by reference, so parsing
 * fills that object directly and it must outlive the parse. The names of scripts and kinds in the
 * help come from the same tables that the parsers search. A bad name throws CLI11's
 * ValidationError, which ends in the same handler as the library's own complaints.
 */
#include "Host/Options.h"

#include "Platform/Korv/Unicode.h"

#include <CLI/CLI.hpp>

namespace Host {

namespace {

constexpr char ProgramName[] = "pagora-extract";
constexpr int MaxResolution = 9600;
constexpr int MaxThreadCount = 1024;

// Starts a new line before every fifth name, the first included, so the list stands below the
// description: six names a to f give "\na, b, c, d, e,\nf".
std::string joined(const std::vector<std::string_view>& names)
{
    constexpr size_t NamesPerLine = 5;
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text.append(i == 0 ? "" : ",").append(i % NamesPerLine == 0 ? "\n" : " ").append(names[i]);
    return text;
}

std::string scriptNames()
{
    std::vector<std::string_view> names;
    for (const Korv::CNamedValue& script : NamesOf(Pagora::TTextGraphicsType())) {
        // Left out because parseScript refuses it as well.
        if (script.Value != static_cast<int>(Pagora::TTextGraphicsType::Unknown))
            names.push_back(script.Name);
    }
    return joined(names);
}

std::string kindNames()
{
    std::vector<std::string_view> names;
    for (const TKind kind : CKinds::Full())
        names.push_back(InfoOf(kind).Name);
    return joined(names);
}

Pagora::TTextGraphicsType parseScript(const std::string& name)
{
    const auto script = Korv::Value<Pagora::TTextGraphicsType>(Korv::FromUtf8(name));
    if (!script || script == Pagora::TTextGraphicsType::Unknown)
        throw CLI::ValidationError("--script", "there is no script '" + name + "'");
    return *script;
}

// The comparison is exact, so case matters: "words" is found, "Words" is an error.
TKind parseKind(const std::string& name)
{
    for (const TKind kind : CKinds::Full()) {
        if (InfoOf(kind).Name == name)
            return kind;
    }
    throw CLI::ValidationError("--kinds", "there is no kind '" + name + "'");
}

void describeOptions(CLI::App& app, COptions& options)
{
    app.add_option("IMAGE", options.ImagePath, "The page: PNG, TIFF, JPEG or PNM; black-and-white, gray or colour")
        ->required();
    app.add_option_function<std::string>(
           "--script", [&options](const std::string& name) { options.Script = parseScript(name); },
           "The script of the page, by default Latin:" + scriptNames())
        ->type_name("NAME");
    // The limits are inclusive, so 0 and 9601 are refused. The empty description keeps the range
    // out of the help text.
    app.add_option("--dpi", options.Resolution, "The resolution, by default the file's or else 300")
        ->check(CLI::Range(1, MaxResolution).description(""));
    const auto setKinds = [&options](const std::vector<std::string>& names) {
        // The list replaces the default of all kinds instead of adding to it. A name given twice
        // only sets the same bit again.
        options.Kinds.Clear();
        for (const std::string& name : names)
            options.Kinds.Set(parseKind(name));
    };
    // The option takes a single argument, split at commas. Were extra arguments allowed, "--kinds
    // words,lines page.png" would take page.png for a kind and leave IMAGE missing.
    app.add_option_function<std::vector<std::string>>(
           "--kinds", setKinds, "The kinds to report, separated by commas, by default all:" + kindNames())
        ->delimiter(',')
        ->allow_extra_args(false)
        ->type_name("KIND,KIND");
    app.add_flag("--fast", options.IsFast, "Trade accuracy for time");
    app.add_flag("--aggressive", options.IsAggressive, "Prefer taking noise for text to losing text");
    app.add_flag("--neural", options.IsNeural, "Find words, black separators, checkmarks and barcodes with networks");
    app.add_flag("--photo", options.IsPhoto, "The page is a photograph, not a scan");
    app.add_option("--threads", options.ThreadCount,
           "Extract everything at once, with the networks on up to this many threads;\n"
           "without it, only what is asked for, on one thread. With --neural a few words and\n"
           "lines move by some pixels from one count to another; each count repeats itself")
        ->check(CLI::Range(1, MaxThreadCount).description(""));
    app.add_option("--overlay", options.OverlayPath, "Draw the objects on the page, one colour a kind")
        ->type_name("OUT.png");
    app.add_option("--prepared", options.PreparedPath, "Write the black-and-white page, cleaned and repaired")
        ->type_name("OUT.png");
    app.footer("The objects go to standard output as JSON. Rectangles are [left, top, right, bottom], half-open, in\n"
               "pixels of the image. Exit code 0: done; 1: the file or the extraction failed; 2: bad options.");
}

} // namespace

std::variant<COptions, TExitCode> ParseOptions(int argc, const char* const* argv)
{
    COptions options;
    CLI::App app("Finds the objects on a document page.", ProgramName);
    describeOptions(app, options);
    try {
        // CallForHelp is itself a ParseError, so its handler has to come first; otherwise --help
        // would end as BadOptions.
        app.parse(argc, argv);
        return options;
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return TExitCode::Done;
    } catch (const CLI::ParseError& error) {
        PrintMessage(std::string(error.what()) + " (see --help)");
        return TExitCode::BadOptions;
    }
}

void PrintMessage(std::string_view text)
{
    // Goes to standard error because standard output carries the JSON report, which a message
    // would spoil.
    std::cerr << ProgramName << ": " << text << '\n';
}

} // namespace Host
