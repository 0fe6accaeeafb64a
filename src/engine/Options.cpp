/*
 * Holds a table of options and walks the argument words against it, writing results through the
 * pointers and setters registered beforehand. Errors travel back as strings, with an empty string
 * meaning success, and the first one stops parsing. The variables handed in are kept by address,
 * so they must outlive the table.
 */
#include "engine/Options.h"

#include <algorithm>

namespace engine {

Options::Setter Options::into(std::string& target) {
    return [&target](const std::string& v) {
        target = v;
        return std::string();
    };
}

void Options::flag(const std::string& name, const std::string& help, bool& target) {
    options_.push_back(Option{name, "", help, "", nullptr, &target});
}

void Options::value(const std::string& name, const std::string& valueName, const std::string& help, Setter set,
                    const std::string& missing) {
    options_.push_back(Option{name, valueName, help, missing.empty() ? name + " needs a value" : missing,
                              std::move(set), nullptr});
}

// Wraps the target in a setter that refuses an empty value, so "--name=" is an error here and
// leaves the target untouched.
void Options::text(const std::string& name, const std::string& valueName, const std::string& help,
                   std::string& target) {
    value(name, valueName, help, [name, &target](const std::string& v) -> std::string {
        if (v.empty()) return name + ": the value is empty";
        target = v;
        return "";
    });
}

// With a name registered twice, the first entry wins.
const Options::Option* Options::find(const std::string& name) const {
    for (const Option& o : options_)
        if (o.name == name) return &o;
    return nullptr;
}

std::string Options::parse(const std::vector<std::string>& args,
                           const std::function<std::string(const std::string&)>& positional) const {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const bool named = word.rfind("--", 0) == 0;
        // Only words starting with "--" are split. "--port=80" has its sign at 6, so "--port" is
        // looked up and "80" becomes the value; otherwise eq is npos and substr takes the whole
        // word.
        const size_t eq = named ? word.find('=') : std::string::npos;
        const Option* option = find(word.substr(0, eq));
        if (!option) {
            if (word.rfind("-", 0) == 0) return "unknown option '" + word + "'";
            if (!positional) return "unexpected argument '" + word + "'";
            std::string error = positional(word);
            if (!error.empty()) return error;
            continue;
        }
        // A non-null pointer is what marks a switch; its setter is empty and must not be called.
        if (option->flag) {
            if (eq != std::string::npos) return option->name + " takes no value";
            *option->flag = true;
            continue;
        }
        std::string v;
        if (eq != std::string::npos) {
            v = word.substr(eq + 1);
        } else {
            // An option where the value belongs is the value forgotten ("--data-dir
            // --headless"); "--opt=--x" says such a value is meant.
            if (i + 1 >= args.size()) return option->missing;
            if (args[i + 1].rfind("--", 0) == 0) return option->missing + ", not the option '" + args[i + 1] + "'";
            v = args[++i];
        }
        // Values are stored as they are met, so a repeated option overwrites the earlier one, and
        // options before a failing one have already taken effect.
        std::string error = option->set(v);
        if (!error.empty()) return error;
    }
    return "";
}

std::string Options::list() const {
    size_t width = 0;
    for (const Option& o : options_)
        width = std::max(width, o.name.size() + (o.valueName.empty() ? 0 : o.valueName.size() + 1));
    // Two spaces before the widest head and two after it: "--data-dir DIR" is 14 long, so help
    // starts at column 18, on continuation lines too.
    const std::string indent(2 + width + 2, ' ');
    std::string out;
    for (const Option& o : options_) {
        std::string head = "  " + o.name + (o.valueName.empty() ? "" : " " + o.valueName);
        head.resize(indent.size(), ' ');
        out += head;
        for (char c : o.help) {
            out += c;
            if (c == '\n') out += indent;
        }
        out += '\n';
    }
    return out;
}

}  // namespace engine
