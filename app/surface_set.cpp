/*
 * Keeps a route's surfaces in output order, with one Slot per surface recording its output reading
 * and whether its fixed GL state is set. follow reconciles the surfaces with the outputs just
 * read: it drops, reorders or opens surfaces and reports any change. arrange then gives each
 * surface its GL state, swap interval and scene-or-black choice. buildScenes turns on scene
 * building, for now and for every later arrange. The primary's context is left current after each
 * of these.
 */
#include "app/surface_set.h"

#include <algorithm>

#include "app/frame_pacer.h"
#include "render/fixed_state.h"

SurfaceSet::SurfaceSet(double capInterval, bool sceneOnEveryOutput)
    : capInterval_(capInterval), sceneOnEveryOutput_(sceneOnEveryOutput) {}

SurfaceSet::~SurfaceSet() {
    // Popping from the back destroys the surfaces in reverse order, so index 0 is destroyed last;
    // slots_ is popped alongside to stay in step.
    while (!surfaces_.empty()) {
        surfaces_.pop_back();
        slots_.pop_back();
    }
}

void SurfaceSet::add(std::unique_ptr<Surface> surface, OutputReading output) {
    surfaces_.push_back(std::move(surface));
    // The slot starts with fixedStateSet false, so the next arrange sets the fixed state in this
    // surface's context.
    slots_.push_back(Slot{output, false});
}

bool SurfaceSet::follow(const std::vector<OutputReading>& outputs, const Open& open) {
    auto listed = [&](OutputId id) {
        return std::any_of(outputs.begin(), outputs.end(), [&](const OutputReading& o) { return o.id == id; });
    };
    // An output that went and comes back is tried afresh (a monitor's handle may even be
    // reused for another one).
    failed_.erase(std::remove_if(failed_.begin(), failed_.end(), [&](OutputId id) { return !listed(id); }),
                  failed_.end());
    bool changed = false;
    // Walking backwards lets erase at i leave the unvisited lower indices in place.
    for (std::size_t i = surfaces_.size(); i-- > 0;) {
        if (listed(slots_[i].output.id)) continue;
        surfaces_.erase(surfaces_.begin() + static_cast<std::ptrdiff_t>(i));
        slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
    }
    std::vector<std::unique_ptr<Surface>> surfaces;
    std::vector<Slot> slots;
    for (const OutputReading& output : outputs) {
        auto slot = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.output.id == output.id; });
        if (slot != slots_.end()) {
            const std::size_t i = static_cast<std::size_t>(slot - slots_.begin());
            // A kept surface whose old index differs from its new one has moved. For example, old
            // [A, B] with outputs [B, A] finds B at index 1 while the new vector is empty.
            if (i != surfaces.size()) changed = true;
            surfaces.push_back(std::move(surfaces_[i]));
            // The fresh reading replaces the old one, so a refresh-rate change reaches the check
            // below; the fixed-state flag carries over.
            slots.push_back(Slot{output, slot->fixedStateSet});
            continue;
        }
        if (std::find(failed_.begin(), failed_.end(), output.id) != failed_.end()) continue;
        std::unique_ptr<Surface> opened = open(output.id);
        if (!opened) {
            failed_.push_back(output.id);
            continue;
        }
        surfaces.push_back(std::move(opened));
        slots.push_back(Slot{output, false});
        changed = true;
    }
    surfaces_ = std::move(surfaces);
    slots_ = std::move(slots);
    // The primary's output switched to a mode at another refresh rate: the frames are
    // paced anew.
    if (!slots_.empty() && slots_.front().output.refreshHz != arrangedRefreshHz_) changed = true;
    return changed;
}

void SurfaceSet::arrange() {
    arrangedRefreshHz_ = slots_.empty() ? 0.0 : slots_.front().output.refreshHz;
    for (std::size_t i = 0; i < surfaces_.size(); ++i) {
        Surface& surface = *surfaces_[i];
        surface.makeCurrent();
        // The flag lives in the slot, so a surface that only moved keeps its state and is not set
        // up twice.
        if (!slots_[i].fixedStateSet) {
            setFixedGLState();
            slots_[i].fixedStateSet = true;
        }
        surface.setSwapInterval(i == 0 ? swapIntervalFor(capInterval_, arrangedRefreshHz_) : 0);
        surface.showScene(i == 0 || sceneOnEveryOutput_);
        // Before buildScenes has run, no scene is built here.
        if (scenesBuilt_) surface.buildScene();
    }
    // The loop leaves the last surface's context current, so the primary's is restored.
    makePrimaryCurrent();
}

void SurfaceSet::buildScenes() {
    for (const std::unique_ptr<Surface>& surface : surfaces_) surface->buildScene();
    scenesBuilt_ = true;
    makePrimaryCurrent();
}

double SurfaceSet::refreshRate() const {
    // Only the initial -1, before any arrange, is negative, and it reads as unknown.
    return arrangedRefreshHz_ < 0.0 ? 0.0 : arrangedRefreshHz_;
}

void SurfaceSet::makePrimaryCurrent() const {
    if (Surface* surface = primary()) surface->makeCurrent();
}
