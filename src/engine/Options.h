// A program's options written once: the table both reads the arguments and
// prints the option list of --help, so a name and its help cannot drift apart.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Options {
public:
    // Takes the value and returns an error (one line naming the option and the
    // value), or "" when the value is good.
    using Setter = std::function<std::string(const std::string& value)>;

    // Stores the value as it is, empty or not.
    static Setter into(std::string& target);

    // A switch: "--name" alone; "--name=x" is refused.
    void flag(const std::string& name, const std::string& help, bool& target);
    // "--name VALUE" or "--name=VALUE". help may hold several lines.
    // missing: the message when no value follows (default "NAME needs a value").
    void value(const std::string& name, const std::string& valueName, const std::string& help, Setter set,
               const std::string& missing = "");
    // A value kept as it is; an empty one is refused.
    void text(const std::string& name, const std::string& valueName, const std::string& help, std::string& target);

    // Reads args (without the program name) in order. A word that is no option
    // goes to positional, which returns an error or ""; without one it is
    // refused. An option where a value belongs is taken for the value
    // forgotten. Returns the first error, "" when all is well.
    std::string parse(const std::vector<std::string>& args,
                      const std::function<std::string(const std::string&)>& positional = nullptr) const;

    // One line an option ("  --name VALUE  help"), the help in one column.
    std::string list() const;

private:
    struct Option {
        std::string name, valueName, help, missing;
        Setter set;  // empty for a switch
        bool* flag = nullptr;
    };
    const Option* find(const std::string& name) const;

    std::vector<Option> options_;
};

}  // namespace engine
