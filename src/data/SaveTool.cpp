#include "data/SaveTool.h"

#include "data/AccountSchema.h"
#include "data/BuildSettings.h"
#include "data/DataItemJson.h"
#include "data/SaveCipher.h"
#include "data/SaveFile.h"

#include <exception>
#include <iostream>
#include <optional>

namespace bf {
namespace {

constexpr const char* cUsage = "usage: breakfort save show FILE [--key KEY] | breakfort save pack JSON_FILE FILE [--key KEY]";
constexpr const char* cHelp =
    "  show FILE             print the decrypted JSON of a save file\n"
    "  pack JSON_FILE FILE   write a save file from JSON (the old one is kept as FILE.bak)\n"
    "  --key KEY             the 8-character save key (default: \"saveKey\" of config/settings.json)\n";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

struct Command {
    std::vector<std::string> words;
    std::optional<std::string> key;
};

Command Parse(const std::vector<std::string>& args) {
    Command command;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--key") {
            if (i + 1 >= args.size())
                throw UsageError("--key needs a value");
            command.key = args[++i];
        } else if (arg.starts_with("--key=")) {
            command.key = arg.substr(6);
        } else if (arg.starts_with("--")) {
            throw UsageError("unknown option " + arg);
        } else {
            command.words.push_back(arg);
        }
    }
    return command;
}

// An account record is checked against the same rules the game mends by at start-up, so an
// edit the game would undo is known before the game runs.
void WarnAccount(const DataItem& item, const std::string& file, std::ostream& err) {
    if (item.mKey != "Account")
        return;
    for (const std::string& problem : AccountSchema::Problems(item))
        err << "breakfort save: " << file << ": warning: " << OneLine(problem)
            << " (the game takes the backup's value or the default)\n";
}

std::string KeyOf(const Command& command) {
    std::string key = command.key ? *command.key : BuildSettings::SaveKey();
    if (key.empty())
        throw UsageError("no save key: set \"saveKey\" in " + BuildSettings::FilePath().string() + " or pass --key");
    SaveCipher::CheckKey(key);
    return key;
}

} // namespace

const char* SaveToolUsage() { return cUsage; }

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h") {
            out << cUsage << '\n' << cHelp;
            return 0;
        }
    std::string subject;
    try {
        Command command = Parse(args);
        const auto& words = command.words;
        if (!words.empty() && words[0] == "show" && words.size() == 2) {
            subject = words[1];
            std::string key = KeyOf(command);
            std::string plain = SaveCipher::Decrypt(SaveFile::Read(words[1]), key);
            DataItemPtr item = DataItemJson::Parse(plain);
            out << plain << '\n';
            WarnAccount(*item, words[1], err);
            return 0;
        }
        if (!words.empty() && words[0] == "pack" && words.size() == 3) {
            std::string key = KeyOf(command);
            subject = words[1];
            DataItemPtr item = DataItemJson::Parse(SaveFile::Read(words[1]));
            subject = words[2];
            SaveFile::Write(words[2], SaveCipher::Encrypt(DataItemJson::Serialise(*item), key));
            out << "wrote " << words[2] << '\n';
            WarnAccount(*item, words[2], err);
            return 0;
        }
        throw UsageError(cUsage);
    } catch (const UsageError& e) {
        err << "breakfort save: " << OneLine(e.what()) << '\n';
        return 2;
    } catch (const std::exception& e) {
        err << "breakfort save: " << (subject.empty() ? "" : subject + ": ") << OneLine(e.what()) << '\n';
        return 1;
    }
}

int RunSaveTool(const std::vector<std::string>& args) { return RunSaveTool(args, std::cout, std::cerr); }

} // namespace bf
