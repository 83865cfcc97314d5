/*
 * Answers one parsed command by setting up a widget host over the configurations it is handed and
 * asking that host for timelines, images or URLs. runHalvoCommand() lets due main-queue work run,
 * builds the host and answers `list` itself; the other commands go through run(), which settles
 * the widget and family before it branches. Failures travel back as results to finish(), which
 * turns them into a message and status 1. Text goes to `out`, a rendered image to the file named
 * by --out.
 */
#include "host/halvo/HalvoCommand.h"

#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/widgets/WidgetCenter.h"
#include "platform/widgets/WidgetHost.h"

#include <cstdio>
#include <sstream>

namespace halvo {

namespace halvo_command {

// Keeps the widget's own order: the first family listed is the one run() takes when no --family is
// given.
std::string familiesText(const widgets::WidgetConfiguration& w) {
    std::string text;
    for (auto f : w.supportedFamilies()) {
        if (!text.empty()) text += ",";
        text += widgets::widgetFamilyName(f);
    }
    return text;
}

// A stream's default format keeps six significant digits and drops trailing zeros: 170.0 prints as
// 170, 0.25 as 0.25.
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
        // The index is the one --entry takes, counted from 0. Dates are cut to the whole second,
        // so entries less than a second apart can print alike.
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

foundation::Result<widgets::AnyEntry> chosenEntry(widgets::WidgetHost& host, const HalvoOptions& o,
                                                   widgets::WidgetFamily family) {
    if (!o.entry) return host.currentEntry(o.kind, family);
    const auto state = host.timeline(o.kind, family);
    if (!state) return state.failure();
    const auto& entries = state->timeline.entries;
    // The parser lets through whole numbers from 0 up, so the cast keeps the value. With three
    // entries, 0 to 2 pass and 3 is refused.
    if (static_cast<std::size_t>(*o.entry) >= entries.size()) {
        return foundation::fail("No entry " + std::to_string(*o.entry) + ": the timeline has " +
                                std::to_string(entries.size()) + " entries");
    }
    return entries[static_cast<std::size_t>(*o.entry)];
}

// The outcome of one command: 0, or 1 with the failure told on `err`.
int finish(const foundation::Result<void>& outcome, std::ostream& err) {
    if (outcome) return 0;
    err << "halvo: " << outcome.error() << "\n";
    return 1;
}

foundation::Result<void> run(widgets::WidgetHost& host, const HalvoOptions& o, std::ostream& out) {
    const auto widget = host.widget(o.kind);
    if (!widget) return widget.failure();
    if ((*widget)->supportedFamilies().empty()) return foundation::fail("The widget \"" + o.kind + "\" has no families");
    // front() is undefined on an empty list, so the check above has to come first.
    const widgets::WidgetFamily family = o.family.value_or((*widget)->supportedFamilies().front());
    if (o.command == "timeline") {
        const auto state = host.timeline(o.kind, family);
        if (!state) return state.failure();
        printTimeline(*state, out);
    } else if (o.command == "reload") {
        const auto first = host.timeline(o.kind, family);
        if (!first) return first.failure();
        // Read before the request, so that the wait has something to compare with: from generation
        // 1 it waits for 2 or later.
        const int before = first->generation;
        widgets::WidgetCenter::shared().reloadTimelines(o.kind);
        dispatch::RunLoop::main().runUntil(
            [&] {
                // A failure to get the timeline ends the wait too; the query after the wait is
                // what reports it.
                const auto now = host.timeline(o.kind, family);
                return !now || now->generation > before;
            },
            host.options().timeout);
        const auto state = host.timeline(o.kind, family);
        if (!state) return state.failure();
        printTimeline(*state, out);
    } else if (o.command == "render") {
        widgets::WidgetRenderOptions r;
        r.colorScheme = o.dark ? widgets::ColorScheme::dark : widgets::ColorScheme::light;
        r.renderingMode = o.rendering;
        const auto entry = chosenEntry(host, o, family);
        if (!entry) return entry.failure();
        const auto image = host.render(o.kind, family, *entry, r);
        if (!image) return image.failure();
        if (const auto written = image->writePNG(o.out); !written) {
            // The failure names the file and why ("cannot write OUT: it is a folder; ...").
            return written.failure();
        }
        const gfx::Size size = host.displaySize(family);
        out << o.out.string() << " " << number(size.width) << "x" << number(size.height) << " @" << number(image->scale())
            << "x\n";
    } else if (o.command == "url") {
        const auto entry = chosenEntry(host, o, family);
        if (!entry) return entry.failure();
        const auto url = host.url(o.kind, family, *entry, {*o.x, *o.y});
        if (!url) return url.failure();
        // The result holds an optional: a tap that opens nothing is a success that prints "none",
        // with status 0.
        out << (*url ? **url : std::string("none")) << "\n";
    }
    return {};
}

}  // namespace halvo_command

int runHalvoCommand(const HalvoOptions& o, int bundleNumber, std::vector<widgets::WidgetConfiguration> list,
                    std::ostream& out, std::ostream& err) {
    // The system asks for timelines some time after the extension started: what the widgets queued
    // on the main queue while they were made (their location managers) has run by then.
    dispatch::RunLoop::main().runDue();
    const auto profile = device::DeviceProfile::current();
    if (!profile) return halvo_command::finish(foundation::fail("no device profile"), err);
    // The list is moved into the host, so the widgets are read back through host.widgets() from
    // here on.
    widgets::WidgetHost host(std::move(list), widgets::WidgetHost::Options::from(*profile));
    // Answered ahead of run(), which starts by looking a widget up by kind: `list` has none.
    if (o.command == "list") {
        out << "bundle WidgetBundle" << bundleNumber << "\n";
        for (const auto& w : host.widgets()) {
            out << w.kind() << "\t" << halvo_command::familiesText(w) << "\t" << w.displayName() << "\n";
        }
        return 0;
    }
    return halvo_command::finish(halvo_command::run(host, o, out), err);
}

}  // namespace halvo
