/* Fingers, a pointer and keys on KWin through its fake input protocol,
 * living as long as this process, driven by lines on standard input:
 *
 *   down ID X Y / move ID X Y / up ID   a finger, in the screen's pixels; each a touch frame
 *   cancel                              every finger taken back, as KWin's own gestures do
 *   abs X Y                             the pointer to (X, Y)
 *   motion DX DY                        relative pointer motion
 *   button left|right press|release
 *   key CODE press|release              an evdev key code
 *   sync                                answers "ok" once KWin has handled all before
 *
 * KWin lets a client use it once authenticated, without asking where
 * KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 is set. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

static struct org_kde_kwin_fake_input* input;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)data;
    if (!input && strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0)
        input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, version < 4 ? version : 4);
}
static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data, (void)registry, (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

static uint32_t button_code(const char* name) {
    if (strcmp(name, "left") == 0) return 0x110;
    if (strcmp(name, "right") == 0) return 0x111;
    return 0x112;
}

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "kwin_input: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!input) {
        fprintf(stderr, "kwin_input: the compositor has no org_kde_kwin_fake_input\n");
        return 1;
    }
    if (org_kde_kwin_fake_input_get_version(input) < 4) {
        fprintf(stderr, "kwin_input: fake input version %u, 4 needed\n", org_kde_kwin_fake_input_get_version(input));
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "migotek tests", "drives the toy in a test");
    wl_display_roundtrip(display);
    printf("ready\n");
    fflush(stdout);

    char line[256], cmd[32], a[32], b[32];
    double x, y;
    unsigned id;
    while (fgets(line, sizeof line, stdin)) {
        if (sscanf(line, "%31s", cmd) != 1) continue;
        if (strcmp(cmd, "down") == 0 && sscanf(line, "%*s %u %lf %lf", &id, &x, &y) == 3) {
            org_kde_kwin_fake_input_touch_down(input, id, wl_fixed_from_double(x), wl_fixed_from_double(y));
            org_kde_kwin_fake_input_touch_frame(input);
        } else if (strcmp(cmd, "move") == 0 && sscanf(line, "%*s %u %lf %lf", &id, &x, &y) == 3) {
            org_kde_kwin_fake_input_touch_motion(input, id, wl_fixed_from_double(x), wl_fixed_from_double(y));
            org_kde_kwin_fake_input_touch_frame(input);
        } else if (strcmp(cmd, "up") == 0 && sscanf(line, "%*s %u", &id) == 1) {
            org_kde_kwin_fake_input_touch_up(input, id);
            org_kde_kwin_fake_input_touch_frame(input);
        } else if (strcmp(cmd, "cancel") == 0) {
            org_kde_kwin_fake_input_touch_cancel(input);
        } else if (strcmp(cmd, "abs") == 0 && sscanf(line, "%*s %lf %lf", &x, &y) == 2) {
            org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_double(x), wl_fixed_from_double(y));
        } else if (strcmp(cmd, "motion") == 0 && sscanf(line, "%*s %lf %lf", &x, &y) == 2) {
            org_kde_kwin_fake_input_pointer_motion(input, wl_fixed_from_double(x), wl_fixed_from_double(y));
        } else if (strcmp(cmd, "button") == 0 && sscanf(line, "%*s %31s %31s", a, b) == 2) {
            org_kde_kwin_fake_input_button(input, button_code(a), strcmp(b, "press") == 0);
        } else if (strcmp(cmd, "key") == 0 && sscanf(line, "%*s %u %31s", &id, a) == 2) {
            org_kde_kwin_fake_input_keyboard_key(input, id, strcmp(a, "press") == 0);
        } else if (strcmp(cmd, "sync") == 0) {
            wl_display_roundtrip(display);
            printf("ok\n");
            fflush(stdout);
            continue;
        } else {
            fprintf(stderr, "kwin_input: cannot read: %s", line);
            return 1;
        }
        if (wl_display_flush(display) < 0 || wl_display_get_error(display)) {
            fprintf(stderr, "kwin_input: the connection failed\n");
            return 1;
        }
    }
    return 0;
}
