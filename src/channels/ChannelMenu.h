#pragma once

#include <cstddef>
#include <string>

namespace qlm {

class Controller;
struct TransferResult;

// What the operator chose in the window: the frequency table or a bank, the file, and for a table import
// whether the rows replace the records or follow them.
struct ChannelRequest {
    enum class Target { Table, Bank };
    Target target = Target::Table;
    int bank = 1; // 1 to 9
    bool append = false;
    std::string file;
};

// The FILE menu's "Import channels..." and "Export channels...": the transfer on the open database file
// and the settings file, then the table or the loaded bank shown anew, and the outcome in a message box.
class ChannelMenu {
public:
    // A message box lists this many rejected or skipped rows and counts the rest; the whole list waits
    // behind "Show Details...".
    static constexpr std::size_t kProblemsShown = 10;

    explicit ChannelMenu(Controller& controller) : controller_(controller) {}

    // True when the import was made; the operator has been told either way.
    bool importChannels(const ChannelRequest& request);
    bool exportChannels(const ChannelRequest& request);

private:
    void report(const TransferResult& result);

    Controller& controller_;
};

} // namespace qlm
