#include "engine/scene/SceneError.h"

namespace bf {
namespace {
std::string Compose(const std::string& file, const std::string& pointer, const std::string& message) {
    std::string text = file + ": ";
    if (!pointer.empty())
        text += pointer + ": ";
    return text + message;
}
} // namespace

SceneError::SceneError(std::string file, std::string pointer, std::string message)
    : std::runtime_error(Compose(file, pointer, message)), mFile(std::move(file)), mPointer(std::move(pointer)),
      mMessage(std::move(message)) {}

} // namespace bf
