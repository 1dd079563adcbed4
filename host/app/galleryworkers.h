#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <vector>

namespace velkora::host
{

// One worker process of a parallel gallery, as the main process sees it: it
// reads the places of the objects to draw on `toWorker`, one a line, reports
// each on `fromWorker`, and what it tells on its stderr arrives on `errors`.
struct GalleryWorker {
    pid_t pid = -1;
    int toWorker = -1;
    int fromWorker = -1;
    int errors = -1;
};

// How many worker processes a --render-all of these arguments starts before
// Qt does, at most one a core: 0 for any other command, for one job, and for
// arguments that only the full reading of the command line understands.
int EarlyGalleryJobs(int argc, char **argv);

// Forks `count` copies of this process while it has loaded its libraries but
// started nothing of Qt, so a copy begins as a started program would without
// loading them again. In a copy it returns true, with stdin, stdout and
// stderr the channels to the main process and nothing else of them open; in
// the main process false, with the workers' channels, none when no fork
// could be made. The workers fork each other, so that none waits long for
// its start.
bool ForkGalleryWorkers(int count, std::vector<GalleryWorker> &workers);

// Starts a worker by running `program` again; false with the reason when it
// cannot.
bool SpawnGalleryWorker(const QString &program, const QStringList &arguments, GalleryWorker &worker,
                        QString *error);

// Closes what is still open of the workers' channels and waits for them.
void EndGalleryWorkers(std::vector<GalleryWorker> &workers);

} // namespace velkora::host
