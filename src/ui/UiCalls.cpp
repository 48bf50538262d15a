#include "ui/UiCalls.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

#include <map>
#include <stdexcept>

namespace bf {
namespace {

std::map<std::string, UiCalls::Call>& Table() {
    static std::map<std::string, UiCalls::Call> table;
    return table;
}

} // namespace

void UiCalls::Register(const std::string& name, Call call) { Table()[name] = std::move(call); }

const UiCalls::Call* UiCalls::Get(const std::string& name) {
    auto found = Table().find(name);
    return found == Table().end() ? nullptr : &found->second;
}

std::vector<std::string> UiCalls::Names() {
    std::vector<std::string> names;
    for (const auto& [name, call] : Table())
        names.push_back(name);
    return names;
}

void UiCalls::ThrowNoComponent(GameObject& target, const std::string& name) {
    throw NullReferenceError("'" + target.name() + "' has no component for " + name);
}

void ClickCall::Awake() {
    if (UiCalls::Get(mCall) == nullptr)
        Log::Errorf("button '{}': unknown call '{}'", name(), mCall);
    if (Button* button = GetComponent<Button>()) {
        Ref<ClickCall> self(this);
        button->onClick.AddListener([self] {
            if (self)
                self->Run();
        });
    } else {
        Log::Errorf("'{}': ClickCall needs a Button on the same object", name());
    }
}

void ClickCall::Run() {
    const UiCalls::Call* call = UiCalls::Get(mCall);
    if (call == nullptr)
        throw std::runtime_error("unknown call '" + mCall + "' on '" + name() + "'");
    (*call)(*mTarget, mArgument);
}

void ClickCall::RegisterType() {
    TypeRegistry::Register<ClickCall>("ClickCall")
        .Field("mTarget", &ClickCall::mTarget)
        .Field("mCall", &ClickCall::mCall)
        .Field("mArgument", &ClickCall::mArgument);
}

} // namespace bf
