/* Starts a program on the X display and watches the screen until it settles: prints the
 * milliseconds from the start to the last change of the screen's pixels, after which nothing
 * changed for SETTLE milliseconds, and writes that last screen as a PPM file. The program is
 * then killed (its whole process group).
 *
 * usage: screen_poll SETTLE_MS TIMEOUT_MS OUT.ppm PROGRAM [ARGS...]
 * Output: "settled MS" or "timeout MS", and "changes N". */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static void write_ppm(const char* path, XImage* image) {
    FILE* f = fopen(path, "wb");
    if (!f) return;
    fprintf(f, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8),
                                    (unsigned char)p};
            fwrite(rgb, 1, 3, f);
        }
    fclose(f);
}

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: screen_poll SETTLE_MS TIMEOUT_MS OUT.ppm PROGRAM [ARGS...]\n");
        return 2;
    }
    const double settle = atof(argv[1]), timeout = atof(argv[2]);
    Display* display = XOpenDisplay(NULL);
    if (!display || !XShmQueryExtension(display)) {
        fprintf(stderr, "screen_poll: no display with MIT-SHM\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    Window root = RootWindow(display, screen);
    int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    XShmSegmentInfo shm;
    XImage* image =
        XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                        ZPixmap, NULL, &shm, width, height);
    size_t size = (size_t)image->bytes_per_line * image->height;
    shm.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    shm.shmaddr = image->data = shmat(shm.shmid, NULL, 0);
    shm.readOnly = False;
    XShmAttach(display, &shm);
    shmctl(shm.shmid, IPC_RMID, NULL);
    unsigned char* last = malloc(size);
    XShmGetImage(display, root, image, 0, 0, AllPlanes);
    memcpy(last, image->data, size);

    const double start = now_ms();
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    setpgid(child, child);
    double changed = -1;
    int changes = 0, timed_out = 0;
    for (;;) {
        XShmGetImage(display, root, image, 0, 0, AllPlanes);
        double t = now_ms() - start;
        if (memcmp(last, image->data, size) != 0) {
            memcpy(last, image->data, size);
            changed = t;
            ++changes;
        } else if (changed >= 0 && t - changed >= settle) {
            break;
        }
        if (t >= timeout) {
            timed_out = 1;
            break;
        }
        usleep(2000);
    }
    memcpy(image->data, last, size);
    write_ppm(argv[3], image);
    kill(-child, SIGKILL);
    waitpid(child, NULL, 0);
    printf("%s %.0f\nchanges %d\n", timed_out ? "timeout" : "settled", changed, changes);
    XShmDetach(display, &shm);
    XCloseDisplay(display);
    return timed_out;
}
