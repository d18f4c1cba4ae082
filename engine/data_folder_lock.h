#pragma once
// One game per data folder: a copy holds an exclusive flock on DIR/drivesim.lock for as long as
// it runs, and a second copy on the same folder finds it held. Two copies writing one store
// would each keep its own values and write them over the other's (a bought vehicle kept with the
// money paid for it). The lock goes with the process, however it ends, so a killed run never
// leaves the folder locked.
#include <string>

namespace engine {

class data_folder_lock {
public:
    enum class state {
        held,      // this process has the folder
        taken,     // another process has it
        unusable,  // no lock could be made or taken (a read-only folder, ...): nobody is kept out
    };

    // Takes the lock on folder (made when missing), without waiting. A link, FIFO or anything
    // but a regular file planted at the lock's name is removed (logged) and a file made instead.
    static data_folder_lock take(const std::string& folder);

    data_folder_lock(data_folder_lock&& other) noexcept;
    data_folder_lock& operator=(data_folder_lock&& other) noexcept;
    data_folder_lock(const data_folder_lock&) = delete;
    data_folder_lock& operator=(const data_folder_lock&) = delete;
    ~data_folder_lock();

    state status() const { return state_; }
    // What went wrong, for the log (empty when held).
    const std::string& why() const { return why_; }
    const std::string& path() const { return path_; }

    static constexpr const char* file_name = "drivesim.lock";

private:
    data_folder_lock() = default;
    int fd_ = -1;
    state state_ = state::unusable;
    std::string why_;
    std::string path_;
};

}  // namespace engine
