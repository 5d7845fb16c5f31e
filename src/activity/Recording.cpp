/*
 * Wires the activity log together. The constructor reads the hold-off from the settings and builds
 * the clip recorder and the hit recorder around one log, with recording off. start() opens the
 * log, switches recording on and hooks this object to the controller's status polls, so each poll
 * reaches the recorder and then the clips. ControllerTuned reads a hit's text from the
 * controller's panel and state. shutDown() closes the hit under way before the clips and unhooks;
 * the destructor unhooks only if that has not happened.
 */
#include "activity/Recording.h"

#include "activity/AudioSettings.h"
#include "core/Prompter.h"
#include "core/TextNumber.h"
#include "settings/SettingsFile.h"
#include "shell/Controller.h"

#include <algorithm>

namespace qlm::activity {

namespace {

// The cap on the hold-off read from the settings: one minute.
constexpr std::int64_t kLongestHoldOffMs = 60'000;

// Text that is not a whole number, or is negative, gives the default of 300 ms; a larger value
// gives the cap, so "90000" gives 60000.
std::int64_t holdOffSetting(SettingsFile& settings) {
    const std::string text = settings.ReadSetting(Recording::kSection, Recording::kHoldOffKey,
                                                  std::to_string(HitRecorder::kDefaultHoldOffMs), 20);
    const auto value = wholeNumber(text);
    if (!value || *value < 0)
        return HitRecorder::kDefaultHoldOffMs;
    return std::min(*value, kLongestHoldOffMs);
}

// "/tables/air.csv" gives "air.csv"; a path without a slash is kept whole.
std::string fileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::int16_t ControllerTuned::code() const { return c_.tunedCode(); }

void ControllerTuned::describe(Hit& hit) const {
    const ControllerState& s = c_.state();
    const FrontPanel& panel = c_.panel();
    hit.tag = panel.Text1.get();
    hit.channel = panel.Text2.get();
    hit.id = panel.Text3.get();
    // Checked in order: preset 10 reads PRIORITY, any other positive preset reads MEMO n, then the
    // bank slot when check1 is ticked, else the table file's name.
    if (s.PresetShown == 10)
        hit.source = "PRIORITY";
    else if (s.PresetShown > 0)
        hit.source = "MEMO " + std::to_string(s.PresetShown);
    else if (panel.check1.checked())
        hit.source = s.BankName + " slot " + std::to_string(s.BankChannel);
    else
        hit.source = fileName(panel.CD1FileName.get());
    hit.mode = c_.scanMode();
}

// recorder_ is declared after systemClock_, tuned_ and log_, so all three exist before it takes
// them by reference.
Recording::Recording(Controller& controller, Prompter& prompter, SettingsFile& settings, WallClock* clock,
                     std::unique_ptr<audio::AudioSource> audio)
    : controller_(controller), prompter_(prompter), settings_(settings), tuned_(controller),
      clips_(log_, prompter, settings, std::move(audio)),
      recorder_(tuned_, clock ? *clock : systemClock_, log_, prompter, holdOffSetting(settings)) {
    // Polls before a successful start() make no hits.
    recorder_.switchOff(); // until the log is open
    recorder_.setMarks(&clips_);
}

Recording::~Recording() {
    if (hooked_)
        controller_.watchStatus(nullptr);
}

bool Recording::start(const std::filesystem::path& path) {
    if (!log_.open(path)) {
        prompter_.message(log_.error() + "\n\nTuning and scanning go on without it.", Buttons::Ok,
                          "QLM - Activity log");
        return false;
    }
    recorder_.switchOn();
    controller_.watchStatus(this);
    hooked_ = true;
    clips_.setFolder(path.parent_path() / "clips");
    // Clips start only when the settings have audio on.
    if (AudioSettings::read(settings_).enabled)
        clips_.switchOn();
    return true;
}

void Recording::recordAudio(bool on, const std::string& input) {
    AudioSettings::saveChoice(settings_, on, input);
    // Clips always go off first and come back only when asked for and the log is open; before
    // start() the choice is only saved.
    clips_.switchOff();
    if (on && log_.isOpen())
        clips_.switchOn();
}

void Recording::shutDown() {
    // The recorder goes first, so the mark for the hit it closes reaches the clips before they
    // shut down.
    recorder_.shutDown();
    clips_.shutDown();
    if (hooked_)
        controller_.watchStatus(nullptr);
    // Cleared so the destructor does not unhook a second time.
    hooked_ = false;
}

bool Recording::clearLog() {
    if (!log_.isOpen())
        return false;
    if (prompter_.message("Clear the activity log? Every hit in it is deleted.", Buttons::OkCancel,
                          "QLM - Activity log") != Answer::Ok)
        return false;
    if (!log_.clear()) {
        prompter_.message(log_.error(), Buttons::Ok, "QLM - Activity log");
        return false;
    }
    return true;
}

} // namespace qlm::activity
