#pragma once

namespace orbis {

// What pages, menus and the host ask of the dispatcher, and the two resets they call, without its
// tables of hooks, modes and step sequences: most users include this and not the dispatcher.
class UiStatus {
  public:
    // No mode, menu or editor is open.
    virtual bool ui_idle() const = 0;
    // The data-field set in use is the transponder page of the unit function.
    virtual bool on_transponder_page() const = 0;
    virtual void seq_reset() = 0;
    // Ends every mode (each ignores the call when it is not open).
    virtual void exit_all_modes() = 0;

    int unit_function_cache() const { return unit_function_cache_; }
    void set_unit_function_cache(int u) { unit_function_cache_ = u; }
    int menu_install() const { return menu_install_; }
    int menu_started() const { return menu_started_; }
    int seq_pos() const { return seq_pos_; }

  protected:
    ~UiStatus() = default;

    int unit_function_cache_ = 0;
    int menu_install_ = 0;
    int menu_started_ = 0;
    int seq_pos_ = 0;
};

}  // namespace orbis
