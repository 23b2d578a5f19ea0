#pragma once
// The jobs the worker runs for the main window: their codes and how the pass treats each. Early jobs run
// before the pass looks for a keyboard (they find it, or need none); the others are dropped unrun while
// no keyboard is ready. Which job ends a wait dialog is not the code's business but the ticket's that
// the job carries (worker.h).

#include <optional>

namespace tastrel {

inline constexpr int kJobInitialRefresh = 1;
inline constexpr int kJobRefreshAfterArrival = 2;
inline constexpr int kJobRefreshAfterRemoval = 3;
inline constexpr int kJobModelChosen = 4;
inline constexpr int kJobSendProfile = 5;
inline constexpr int kJobSendKeyAssignments = 6;
inline constexpr int kJobSendLighting = 7;
inline constexpr int kJobSendKeyColours = 8;
inline constexpr int kJobSendUserLightSlot = 9;
inline constexpr int kJobFactoryReset = 10;
inline constexpr int kJobProgramVersionCheck = 12;
inline constexpr int kJobFirmwareVersionCheck = 13;
inline constexpr int kJobProgramDownload = 14;
inline constexpr int kJobFirmwareToolDownload = 15;
inline constexpr int kJobLocalFirmwareHandOff = 16;

struct JobKind {
    int code = 0;
    bool early = false;
};

inline constexpr JobKind kJobKinds[] = {
    {kJobInitialRefresh, true},       {kJobRefreshAfterArrival, true},    {kJobRefreshAfterRemoval, true},
    {kJobModelChosen, false},         {kJobSendProfile, false},           {kJobSendKeyAssignments, false},
    {kJobSendLighting, false},        {kJobSendKeyColours, false},        {kJobSendUserLightSlot, false},
    {kJobFactoryReset, false},
    {kJobProgramVersionCheck, true},  {kJobFirmwareVersionCheck, false},
    // The user asked for these downloads and watches their progress: they need no keyboard, so they are
    // never dropped for want of one.
    {kJobProgramDownload, true},      {kJobFirmwareToolDownload, true},   {kJobLocalFirmwareHandOff, false},
};

// The kind of a job code; none for a code outside the table (such a job is removed and does nothing).
constexpr std::optional<JobKind> FindJobKind(int code) {
    for (const JobKind& kind : kJobKinds) {
        if (kind.code == code) return kind;
    }
    return std::nullopt;
}

}  // namespace tastrel
