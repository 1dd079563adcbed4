#include "galleryworkers.h"

#include "commandline.h"

#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace velkora::host
{

namespace
{

void CloseFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Three pipes, each end close-on-exec: [0] the worker's stdin, [1] its
// stdout, [2] its stderr; in each pair [0] reads and [1] writes.
bool MakePipes(int (&p)[3][2])
{
    for (auto &pair : p)
        pair[0] = pair[1] = -1;
    bool ok = true;
    for (auto &pair : p) {
        ok = ok && ::pipe2(pair, O_CLOEXEC) == 0;
        // With stdin, stdout or stderr closed a pipe can get their number,
        // which the worker's own channels then replace.
        for (int &fd : pair)
            if (ok && fd <= STDERR_FILENO) {
                const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
                ::close(fd);
                fd = moved;
                ok = moved >= 0;
            }
    }
    if (!ok)
        for (auto &pair : p) {
            CloseFd(pair[0]);
            CloseFd(pair[1]);
        }
    return ok;
}

// Set once workers were forked: the main process then stands in as the
// parent of any worker whose forking parent ended before it.
bool gAdoptsOrphans = false;

void CloseAll(std::vector<GalleryWorker> &channels, size_t from, size_t to)
{
    for (size_t k = from; k < to; ++k) {
        CloseFd(channels[k].toWorker);
        CloseFd(channels[k].fromWorker);
        CloseFd(channels[k].errors);
    }
}

// The ends the main process keeps.
GalleryWorker MainEnds(pid_t pid, int (&p)[3][2])
{
    GalleryWorker w;
    w.pid = pid;
    w.toWorker = p[0][1];
    w.fromWorker = p[1][0];
    w.errors = p[2][0];
    CloseFd(p[0][0]);
    CloseFd(p[1][1]);
    CloseFd(p[2][1]);
    return w;
}

} // namespace

int EarlyGalleryJobs(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine cl = ParseCommandLine(arguments);
    if (cl.mode != CommandLine::Mode::RenderAll || !cl.usageError.isEmpty() || cl.renderWorker)
        return 0;
    const int cores = std::max(1, QThread::idealThreadCount());
    const int jobs = cl.jobs > 0 ? cl.jobs : cores;
    // The objects are not counted yet: more workers than cores are started
    // once they are, and only as many as there are objects.
    return jobs > 1 ? std::min(jobs, cores) : 0;
}

bool ForkGalleryWorkers(int count, std::vector<GalleryWorker> &workers)
{
    // The workers' ends of each worker's pipes, and the main process's.
    std::vector<GalleryWorker> theirs, ours;
    for (int k = 0; k < count; ++k) {
        int p[3][2];
        if (!MakePipes(p))
            break;
        theirs.push_back({-1, p[0][0], p[1][1], p[2][1]});
        ours.push_back({-1, p[0][1], p[1][0], p[2][0]});
    }
    if (ours.empty())
        return false;
    gAdoptsOrphans = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
    const pid_t first = ::fork();
    if (first > 0) {
        CloseAll(theirs, 0, theirs.size());
        ours.front().pid = first;
        workers = std::move(ours);
        return false;
    }
    CloseAll(ours, 0, ours.size());
    if (first < 0) {
        CloseAll(theirs, 0, theirs.size());
        return false;
    }
    // The copy halves its share, forking a copy for the upper half, until it
    // holds one worker: every worker is started after a few forks, and the
    // main process after only one.
    size_t lo = 0, hi = theirs.size();
    while (hi - lo > 1) {
        const size_t mid = lo + (hi - lo) / 2;
        const pid_t pid = ::fork();
        if (pid == 0) {
            CloseAll(theirs, lo, mid);
            lo = mid;
        } else {
            // A share that cannot be forked is left without a worker; its
            // channels close, and the main process hands it nothing.
            CloseAll(theirs, mid, hi);
            hi = mid;
        }
    }
    GalleryWorker &mine = theirs[lo];
    if (::dup2(mine.toWorker, STDIN_FILENO) < 0 || ::dup2(mine.fromWorker, STDOUT_FILENO) < 0 ||
        ::dup2(mine.errors, STDERR_FILENO) < 0)
        ::_exit(1);
    CloseAll(theirs, lo, lo + 1);
    return true;
}

bool SpawnGalleryWorker(const QString &program, const QStringList &arguments, GalleryWorker &worker,
                        QString *error)
{
    int p[3][2];
    if (!MakePipes(p)) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    std::vector<QByteArray> bytes{program.toLocal8Bit()};
    for (const QString &a : arguments)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, p[0][0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, p[1][1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, p[2][1], STDERR_FILENO);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        *error = QStringLiteral("cannot start \"%1\": %2")
                     .arg(program, QString::fromLocal8Bit(std::strerror(failed)));
        for (auto &pair : p) {
            CloseFd(pair[0]);
            CloseFd(pair[1]);
        }
        return false;
    }
    worker = MainEnds(pid, p);
    return true;
}

void EndGalleryWorkers(std::vector<GalleryWorker> &workers)
{
    CloseAll(workers, 0, workers.size());
    int status = 0;
    for (GalleryWorker &w : workers)
        while (w.pid > 0 && ::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
    workers.clear();
    // The forked workers after the first are not this process's children
    // until their parents end; all of them stay in this process group.
    while (gAdoptsOrphans && (::waitpid(0, &status, 0) > 0 || errno == EINTR)) {
    }
}

} // namespace velkora::host
