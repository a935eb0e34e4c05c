#include "platform/posix/PermissionStore.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {
constexpr const char* Service = "org.freedesktop.impl.portal.PermissionStore";
constexpr const char* Path = "/org/freedesktop/impl/portal/PermissionStore";
constexpr const char* Table = "gnome";
constexpr const char* Id = "shortcuts-inhibitor";
// Long enough for the bus to start the store, short enough that a question
// hanging on a stuck bus is soon counted as none.
constexpr int ReplyTimeoutMs = 2000;

// A private connection of its own: SDL shares the library and may hold the
// shared one; a private one is closed when the question is answered.
class Bus {
public:
    explicit Bus(const std::string& address) {
        if (address.empty()) return;
        DBusError error;
        dbus_error_init(&error);
        connection_ = dbus_connection_open_private(address.c_str(), &error);
        if (connection_) {
            // The library's default for a lost bus would end the program.
            dbus_connection_set_exit_on_disconnect(connection_, FALSE);
            if (!dbus_bus_register(connection_, &error)) Close();
        }
        dbus_error_free(&error);
    }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;
    ~Bus() { Close(); }

    // The reply to a call with string arguments, or null; errorName then
    // tells what went wrong (empty when nothing came back at all).
    DBusMessage* Call(const char* method, std::initializer_list<const char*> args, int timeoutMs,
                      std::string& errorName) {
        errorName.clear();
        if (!connection_) return nullptr;
        DBusMessage* call = dbus_message_new_method_call(Service, Path, Service, method);
        if (!call) return nullptr;
        DBusMessageIter iter;
        dbus_message_iter_init_append(call, &iter);
        for (const char* arg : args) dbus_message_iter_append_basic(&iter, DBUS_TYPE_STRING, &arg);
        DBusError error;
        dbus_error_init(&error);
        DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection_, call, timeoutMs, &error);
        if (dbus_error_is_set(&error)) errorName = error.name;
        dbus_error_free(&error);
        dbus_message_unref(call);
        return reply;
    }

private:
    void Close() {
        if (!connection_) return;
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
        connection_ = nullptr;
    }
    DBusConnection* connection_ = nullptr;
};

// In a Lookup's reply, (a{sas}v): the first word stored under entry.
TStoredAnswer AnswerIn(DBusMessage* reply, const char* entry) {
    DBusMessageIter top, table;
    if (!dbus_message_iter_init(reply, &top) || dbus_message_iter_get_arg_type(&top) != DBUS_TYPE_ARRAY)
        return TStoredAnswer::NoStore;
    dbus_message_iter_recurse(&top, &table);
    for (; dbus_message_iter_get_arg_type(&table) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&table)) {
        DBusMessageIter row, words;
        dbus_message_iter_recurse(&table, &row);
        if (dbus_message_iter_get_arg_type(&row) != DBUS_TYPE_STRING) continue;
        const char* app = nullptr;
        dbus_message_iter_get_basic(&row, &app);
        if (!app || std::strcmp(app, entry) != 0 || !dbus_message_iter_next(&row) ||
            dbus_message_iter_get_arg_type(&row) != DBUS_TYPE_ARRAY)
            continue;
        dbus_message_iter_recurse(&row, &words);
        if (dbus_message_iter_get_arg_type(&words) != DBUS_TYPE_STRING) return TStoredAnswer::NothingStored;
        const char* word = nullptr;
        dbus_message_iter_get_basic(&words, &word);
        if (word && std::strcmp(word, "GRANTED") == 0) return TStoredAnswer::Granted;
        if (word && std::strcmp(word, "DENIED") == 0) return TStoredAnswer::Denied;
        return TStoredAnswer::NothingStored;
    }
    return TStoredAnswer::NothingStored;
}

bool IsSocket(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}
}  // namespace

std::string SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/') return "";
    const std::string socket = std::string(runtime) + "/bus";
    return IsSocket(socket) ? "unix:path=" + socket : "";
}

TStoredAnswer LookUpKeysAnswer(const std::string& busAddress, const char* entry, int timeoutMs) {
    Bus bus(busAddress);
    std::string error;
    DBusMessage* reply = bus.Call("Lookup", {Table, Id}, timeoutMs, error);
    if (!reply) {
        // The store answers a table or id it has never held with NotFound.
        return error == "org.freedesktop.portal.Error.NotFound" ? TStoredAnswer::NothingStored
                                                                  : TStoredAnswer::NoStore;
    }
    const TStoredAnswer answer = AnswerIn(reply, entry);
    dbus_message_unref(reply);
    return answer;
}

bool DesktopEntryFound(const char* entry) {
    std::vector<std::string> folders;
    // Folders not given as absolute paths are not to be used.
    const auto absolute = [](const char* p) { return p && p[0] == '/'; };
    if (const char* home = std::getenv("XDG_DATA_HOME"); absolute(home))
        folders.emplace_back(home);
    else if (const char* user = std::getenv("HOME"); absolute(user))
        folders.push_back(std::string(user) + "/.local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share/:/usr/share/";
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(':', start), list.size());
        const std::string folder = list.substr(start, end - start);
        if (absolute(folder.c_str())) folders.push_back(folder);
        start = end + 1;
    }
    for (const std::string& folder : folders) {
        struct stat st {};
        if (stat((folder + "/applications/" + entry).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
    }
    return false;
}

bool ForgetKeysRefusal(const std::string& busAddress, const char* entry, int timeoutMs) {
    // The store deletes what it does not hold without a word: look first.
    if (LookUpKeysAnswer(busAddress, entry, timeoutMs) != TStoredAnswer::Denied) return false;
    Bus bus(busAddress);
    std::string error;
    DBusMessage* reply = bus.Call("DeletePermission", {Table, Id, entry}, timeoutMs, error);
    if (!reply) return false;
    dbus_message_unref(reply);
    return true;
}

struct KeysAnswerWatch::Shared {
    std::mutex lock;
    std::optional<TKeysReply> reply;
    // Questions are numbered as asked; a reply older than one already kept
    // is dropped, so a slow look-up never undoes a later forget's news.
    unsigned asked = 0, kept = 0;
};

KeysAnswerWatch::KeysAnswerWatch(const char* entry) : entry_(entry), shared_(std::make_shared<Shared>()) {}

void KeysAnswerWatch::LookUp() { Start(false); }
void KeysAnswerWatch::ForgetThenLookUp() { Start(true); }

void KeysAnswerWatch::Start(bool forget) {
    // The questions' threads share the library.
    dbus_threads_init_default();
    // Detached: a question stuck on the bus ends with its timeout, and a
    // program ending meanwhile need not wait for it.
    unsigned number = 0;
    {
        const std::lock_guard<std::mutex> hold(shared_->lock);
        number = ++shared_->asked;
    }
    // A refusal stored for an entry GNOME does not find is not heeded: GNOME
    // asks instead, and its question is the one to answer.
    const bool heeded = DesktopEntryFound(entry_.c_str());
    std::thread([shared = shared_, entry = entry_, address = SessionBusAddress(), forget, number, heeded] {
        TKeysReply reply;
        if (forget) reply.Forgot = ForgetKeysRefusal(address, entry.c_str(), ReplyTimeoutMs);
        reply.Answer = heeded ? LookUpKeysAnswer(address, entry.c_str(), ReplyTimeoutMs) : TStoredAnswer::NothingStored;
        const std::lock_guard<std::mutex> hold(shared->lock);
        if (number < shared->kept) return;
        shared->kept = number;
        const bool forgot = shared->reply && shared->reply->Forgot;
        shared->reply = reply;
        shared->reply->Forgot = reply.Forgot || forgot;
    }).detach();
}

std::optional<TKeysReply> KeysAnswerWatch::Take() {
    const std::lock_guard<std::mutex> hold(shared_->lock);
    std::optional<TKeysReply> reply = shared_->reply;
    shared_->reply.reset();
    return reply;
}
