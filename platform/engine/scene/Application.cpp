#include "scene/Application.h"

namespace engine {

Application* Application::s_instance = nullptr;

namespace {
Platform s_platform = Platform::Android;
} // namespace

Application::Application() { s_instance = this; }

Application::~Application() {
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() { return s_instance; }

Platform Application::getTargetPlatform() const { return s_platform; }

void Application::setTargetPlatformForTesting(Platform p) { s_platform = p; }

} // namespace engine
