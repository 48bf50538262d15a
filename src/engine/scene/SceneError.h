#pragma once

#include <stdexcept>
#include <string>

namespace bf {

/// Bad scene data: names the file, the JSON path of the offending value and what is wrong,
/// as "scenes/Level_01.json: /objects/3/components/0/Ball: unknown template 'Bal'".
class SceneError : public std::runtime_error {
public:
    SceneError(std::string file, std::string pointer, std::string message);

    /// The file as shown to people (relative to the content folder when inside it).
    const std::string& file() const { return mFile; }
    /// JSON pointer of the value at fault; empty for the file as a whole.
    const std::string& pointer() const { return mPointer; }
    /// What is wrong, without file and path.
    const std::string& message() const { return mMessage; }

private:
    std::string mFile;
    std::string mPointer;
    std::string mMessage;
};

} // namespace bf
