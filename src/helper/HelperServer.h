#pragma once

#include "helper/Activity.h"
#include "helper/CappedOutput.h"
#include "helper/HelperProtocol.h"
#include "helper/PeerCheck.h"
#include "helper/ProcessTree.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The root helper's one event loop: accepts checked peers on the listening socket, runs
// their commands with /bin/sh under a fixed environment, each under a keeper of its own
// (RunKeeper), streams every read of their output, replies when a command has ended and
// both of its streams are closed, stops every process of a run on request and returns
// when it has been idle long enough. One thread; nothing blocks but poll.
class HelperServer {
public:
    struct Settings {
        PeerCheck::Policy peers;
        std::chrono::milliseconds idle;
        std::chrono::milliseconds killGrace;
        std::size_t outputCap;
        std::string version;
        // A connection whose message has not arrived whole this long after its first byte
        // is dropped.
        std::chrono::milliseconds frameTimeout;
        std::size_t maxRunsPerConnection;
        std::size_t maxRuns;
    };

    HelperServer(int listenFd, Settings settings);
    // Serves until the idle exit; returns the exit status.
    int run();

    // The exact environment of every command.
    static std::vector<std::string> commandEnvironment();

private:
    using Clock = std::chrono::steady_clock;

    struct Connection {
        int fd = -1;
        std::string in;
        std::string out;
        bool closing = false;
        std::optional<Clock::time_point> frameStarted; // while part of a message is in `in`
    };
    struct Job {
        std::uint64_t connection = 0;
        std::uint64_t request = 0;
        std::string runId;
        pid_t keeper = -1; // the run's own subreaper (RunKeeper), our child
        int keeperPidfd = -1;
        int reportFd = -1;
        int outFd = -1;
        int errFd = -1;
        CappedOutput out;
        CappedOutput err;
        bool shellEnded = false;
        int status = 0;
        std::string notStarted;   // why the shell could not be started
        bool othersLeft = false;  // processes of the run outlived its shell
        bool keeperEnded = false; // reaped: no process of the run is left
        bool cancelled = false;
        int group = -1; // the run's own control group (RunGroup), where one could be made
        std::string groupName;
        pid_t shellGroup = 0; // the shell's process group, once its keeper has reported it
    };
    struct PendingKill {
        Clock::time_point due;
        pid_t keeper;
        int keeperPidfd; // a duplicate, so the tree can be taken again when the kill is due
        int group;       // a duplicate of the run's group, or -1
        pid_t shellGroup;
        ProcessTree::Held held;
    };

    void acceptPeers();
    void readFrom(std::uint64_t connection);
    void flush(std::uint64_t connection);
    void dispatch(std::uint64_t connection, HelperProtocol::Message& message);
    // `standardInput`, when given, is what the command reads; else it reads /dev/null. It
    // is wiped once it is in the command's pipe.
    void startJob(std::uint64_t connection, std::uint64_t request, const std::string& command,
                  const std::string& runId, std::string* standardInput);
    void readJob(std::uint64_t job, bool errorStream);
    void readReports(std::uint64_t job);
    void reapChildren();
    void finishIfDone(std::uint64_t job);
    // Every unanswered command of the connection, or only the one of `runId` when given.
    std::int32_t cancel(std::uint64_t connection, const std::string* runId);
    void send(std::uint64_t connection, const HelperProtocol::Message& message);
    void closeConnection(std::uint64_t connection);
    void fireKills(Clock::time_point now);
    void dropSlowSenders(Clock::time_point now);
    // Sends `signal` to every process of the run but its keeper, all of them stopped while
    // it does, so none can start another or act on the end of another meanwhile.
    static void signalRun(PendingKill& kill, int signal, bool keeperThere);
    void removeLeftGroups();

    int m_listenFd;
    int m_childFd = -1;
    // Held only to be given up when the descriptors run out, to take and refuse a connection.
    int m_spareFd = -1;
    Settings m_settings;
    Activity m_activity;
    std::uint64_t m_nextId = 1;
    std::map<std::uint64_t, Connection> m_connections;
    std::map<std::uint64_t, Job> m_jobs;
    std::vector<PendingKill> m_kills;
    // The folder of the helper's own control group, where each run gets one; -1 where
    // groups can't be made, and runs are stopped by their process tree instead.
    int m_groupParent = -1;
    // Groups of runs that were answered while a process of theirs went on.
    std::vector<std::string> m_leftGroups;
};
