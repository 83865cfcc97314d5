#include "host/halvo/HalvoCommand.h"

#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/widgets/WidgetCenter.h"
#include "platform/widgets/WidgetHost.h"

#include <cstdio>
#include <sstream>

namespace halvo {

namespace halvo_command {

std::string familiesText(const widgets::WidgetConfiguration& w) {
    std::string text;
    for (auto f : w.supportedFamilies()) {
        if (!text.empty()) text += ",";
        text += widgets::widgetFamilyName(f);
    }
    return text;
}

std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

void printTimeline(const widgets::WidgetHost::TimelineState& state, std::ostream& out) {
    out << "generation " << state.generation << "\n";
    out << "policy " << state.timeline.policy.description() << "\n";
    for (std::size_t i = 0; i < state.timeline.entries.size(); ++i) {
        const auto& e = state.timeline.entries[i];
        out << "entry " << i << " " << formatISO8601(e.date.timeIntervalSince1970()) << " relevance ";
        if (e.relevance) {
            out << "score=" << number(e.relevance->score) << " duration=" << number(e.relevance->duration);
        } else {
            out << "none";
        }
        out << "\n";
    }
    out << "next-reload "
        << (state.nextReload ? formatISO8601(state.nextReload->timeIntervalSince1970()) : std::string("none")) << "\n";
}

widgets::AnyEntry chosenEntry(widgets::WidgetHost& host, const HalvoOptions& o, widgets::WidgetFamily family) {
    if (!o.entry) return host.currentEntry(o.kind, family);
    const auto& entries = host.timeline(o.kind, family).timeline.entries;
    if (static_cast<std::size_t>(*o.entry) >= entries.size()) {
        throw widgets::WidgetHostError("No entry " + std::to_string(*o.entry) + ": the timeline has " +
                                       std::to_string(entries.size()) + " entries");
    }
    return entries[static_cast<std::size_t>(*o.entry)];
}

}  // namespace halvo_command

int runHalvoCommand(const HalvoOptions& o, int bundleNumber, std::vector<widgets::WidgetConfiguration> list,
                    std::ostream& out, std::ostream& err) {
    // The system asks for timelines some time after the extension started: what the widgets queued
    // on the main queue while they were made (their location managers) has run by then.
    dispatch::RunLoop::main().runDue();
    const auto profile = device::DeviceProfile::current();
    widgets::WidgetHost host(std::move(list), widgets::WidgetHost::Options::from(*profile));
    try {
        if (o.command == "list") {
            out << "bundle WidgetBundle" << bundleNumber << "\n";
            for (const auto& w : host.widgets()) {
                out << w.kind() << "\t" << halvo_command::familiesText(w) << "\t" << w.displayName() << "\n";
            }
            return 0;
        }
        const auto& widget = host.widget(o.kind);
        if (widget.supportedFamilies().empty()) throw widgets::WidgetHostError("The widget \"" + o.kind + "\" has no families");
        const widgets::WidgetFamily family = o.family.value_or(widget.supportedFamilies().front());
        if (o.command == "timeline") {
            halvo_command::printTimeline(host.timeline(o.kind, family), out);
        } else if (o.command == "reload") {
            const int before = host.timeline(o.kind, family).generation;
            widgets::WidgetCenter::shared().reloadTimelines(o.kind);
            dispatch::RunLoop::main().runUntil([&] { return host.timeline(o.kind, family).generation > before; },
                                               host.options().timeout);
            halvo_command::printTimeline(host.timeline(o.kind, family), out);
        } else if (o.command == "render") {
            widgets::WidgetRenderOptions r;
            r.colorScheme = o.dark ? widgets::ColorScheme::dark : widgets::ColorScheme::light;
            r.renderingMode = o.rendering;
            const gfx::Bitmap image = host.render(o.kind, family, halvo_command::chosenEntry(host,
                o, family), r);
            if (const auto written = image.writePNG(o.out); !written)
                throw widgets::WidgetHostError("Cannot write " + o.out.string() + ": " + written.error());
            const gfx::Size size = host.displaySize(family);
            out << o.out.string() << " " << halvo_command::number(size.width) << "x" << halvo_command::number(size.height) << " @"
                << halvo_command::number(image.scale()) << "x\n";
        } else if (o.command == "url") {
            auto url = host.url(o.kind, family, halvo_command::chosenEntry(host, o, family), {*o.x,
                *o.y});
            out << (url ? *url : std::string("none")) << "\n";
        }
        return 0;
    } catch (const std::exception& error) {
        err << "halvo: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace halvo
