#include "ombrix/host_session.h"

#include "host/ombrix.h"
#include "ombrix/gl_context.h"
#include "ombrix/orders.h"
#include "ombrix/products.h"
#include "ombrix/report.h"
#include "ombrix/shaders.h"

#include <cstdlib>

namespace config {
uint8_t debug = 0;
}

namespace ombrix {
namespace {

// OpenMP workers left to the runtime's default wait policy spin for a while
// after every parallel region (the spark burst has two a frame); on a
// software GL driver they spin against its rasteriser threads, and the frame
// is drawn late. Passive workers sleep at once. Set only where the user has
// set no policy (setenv does not overwrite), and before the first plug-in
// loads the runtime, which reads its environment then.
void prefer_passive_openmp_workers() { setenv("OMP_WAIT_POLICY", "passive", 0); }

}  // namespace

host_session::host_session() {
    prefer_passive_openmp_workers();
    clear_reports();
    ombrix::parameters().clear();
    reset_products();
    config::debug = 0;
}

host_session::~host_session() { finish(); }

bool host_session::open_context(std::string& error) {
    context_ = open_gl_context(error);
    return context_;
}

bool host_session::load_plugin(const std::string& path, std::string& error) {
    plugin_t plugin;
    if (!load_plugin_file(path, plugin, error))
        return false;
    // The loader hands out one library per file, whatever the path that names
    // it: a second load would run `first`, `run` and `last` twice on the one
    // set of globals, so the file is refused instead.
    for (const plugin_t& loaded : plugins_) {
        if (loaded.handle == plugin.handle) {
            error = "cannot load plug-in \"" + path + "\": the same file is already loaded as \"" +
                    loaded.path + "\"";
            unload_plugin_file(plugin);
            return false;
        }
    }
    plugins_.push_back(plugin);
    return true;
}

void host_session::set_size(int width, int height) {
    width_ = width;
    height_ = height;
}

void host_session::set_fps(double fps) { fps_ = fps; }

void host_session::set_debug(bool debug) { config::debug = debug ? 1 : 0; }

parameter_store& host_session::parameters() { return ombrix::parameters(); }

void host_session::start() {
    if (started_)
        return;
    started_ = true;
    for (plugin_t& plugin : plugins_) {
        set_shader_owner(plugin.path);
        plugin.first(nullptr);
    }
    set_shader_owner("");
}

bool host_session::run_frame() { return run_frame(execution_order); }

bool host_session::run_frame(order_rule_t rule) {
    start();
    parameter_store& store = ombrix::parameters();
    store.set_frame(frame_);
    store.set_host_value("effureso", glm::vec3(static_cast<float>(width_), static_cast<float>(height_), 0.0f));
    const float time = static_cast<float>(frame_ / fps_);
    store.set_host_value("effutime", glm::vec3(time, 0.0f, 0.0f));
    for (plugin_t& plugin : plugins_)
        plugin.run();
    call_products();
    const bool drawn = solver().execute(time, rule);
    ++frame_;
    return drawn;
}

bool host_session::run_frames(int count) {
    for (int i = 0; i < count; ++i)
        if (!run_frame())
            return false;
    return true;
}

const report_t& host_session::frame_failure() const { return solver().failure(); }

bool host_session::read_target(const std::string& name, pixels_t& pixels) {
    return solver().read(name, pixels.width, pixels.height, pixels.rgba);
}

int host_session::target_samples(const std::string& name) const {
    const target_t* target = solver().find(name);
    return target != nullptr ? target->samples : -1;
}

const std::vector<std::string>& host_session::last_block_order() const { return solver().last_order(); }

void host_session::finish() {
    if (started_)
        for (plugin_t& plugin : plugins_)
            plugin.last();
    started_ = false;
    // The function objects run plug-in code: drop them before the code goes.
    reset_products();
    solver().release();
    for (auto it = plugins_.rbegin(); it != plugins_.rend(); ++it)
        unload_plugin_file(*it);
    plugins_.clear();
}

}  // namespace ombrix
