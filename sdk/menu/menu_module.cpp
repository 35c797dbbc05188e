// The Menu runtime module: the script objects of the form's menu bar, the tray icon with
// its menu, and the context menu over the movies, each method one call of the calling
// form's menu and tray operations (docs/menus.md lists them for movie authors).
//
//   nlx.Menu.Main     addMenu(name) removeMenu(name) addItem(menu, text) addSeparator(menu)
//                     removeItem(menu, text) setItemChecked|Enabled|Visible(menu, text, flag)
//                     menuType = "normal" | "function" | "variable" | "frame"
//   nlx.Menu.Tray     show() remove() setIcon(path) setTip(text) (also iconHint = text)
//                     showBalloon(title, text, icon, timeout, functionName)
//                     addItem(text) addSeparator() removeItem(text)
//                     setItemChecked|Enabled|Visible(text, flag)  menuType = ...
//   nlx.Menu.Context  enable() disable() addItem(text) addSeparator() removeItem(text)
//                     setItemChecked|Enabled|Visible(text, flag)  menuType = ...
//   nlx.Menu          getAppMenuType1() setAppMenuType1(text), the same for 2
//
// Every operation answers nothing (undefined) but the two getters, which answer strings;
// too few arguments do nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "nlx/sdk/form_base.h"
#include "nlx/sdk/function_method.h"
#include "nlx/sdk/module_exports.h"
#include "nlx/sdk/plugin_module.h"

namespace {

using nlx::sdk::FormBase;
using Arguments = std::vector<std::u16string>;

// An argument that reached the runtime unescaped keeps its quotes: one pair goes.
std::u16string bare(const std::u16string& text) {
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') return text.substr(1, text.size() - 2);
  return text;
}

bool truth(const std::u16string& text) {
  const std::u16string value = bare(text);
  return value == u"true" || value == u"1";
}

int32_t leadingInteger(const std::u16string& text) {
  const std::u16string value = bare(text);
  size_t i = 0;
  while (i < value.size() && value[i] == u' ') ++i;
  const bool negative = i < value.size() && value[i] == u'-';
  if (i < value.size() && (value[i] == u'-' || value[i] == u'+')) ++i;
  int64_t number = 0;
  while (i < value.size() && value[i] >= u'0' && value[i] <= u'9' && number < 0x7FFFFFFF)
    number = number * 10 + (value[i++] - u'0');
  if (number > 0x7FFFFFFF) number = 0x7FFFFFFF;
  return static_cast<int32_t>(negative ? -number : number);
}

std::u16string quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

// A module whose methods each need at least a number of arguments and answer nothing.
class MenuObject : public nlx::sdk::PluginModule {
 public:
  explicit MenuObject(const char16_t* name) : PluginModule(u"nlx", u"1.0.0", name) {}
  void poll() override {}

 protected:
  using Action = std::function<void(FormBase&, const Arguments&)>;
  void operation(const char16_t* name, size_t needed, Action action) {
    addMethod(new nlx::sdk::FunctionMethod(name, [needed, action](FormBase& form, const Arguments& arguments) {
      if (arguments.size() >= needed) action(form, arguments);
      return std::u16string();
    }));
  }
};

class MainMenuObject : public MenuObject {
 public:
  MainMenuObject() : MenuObject(u"nlx.Menu.Main") {}
  bool registerMethods() override {
    operation(u"addMenu", 1, [](FormBase& f, const Arguments& a) { f.addMenu(bare(a[0])); });
    operation(u"removeMenu", 1, [](FormBase& f, const Arguments& a) { f.removeMenu(bare(a[0])); });
    operation(u"addItem", 2, [](FormBase& f, const Arguments& a) { f.addMenuItem(bare(a[0]), bare(a[1])); });
    operation(u"addSeparator", 1, [](FormBase& f, const Arguments& a) { f.addMenuSeparator(bare(a[0])); });
    operation(u"removeItem", 2, [](FormBase& f, const Arguments& a) { f.removeMenuItem(bare(a[0]), bare(a[1])); });
    operation(u"setItemChecked", 3,
              [](FormBase& f, const Arguments& a) { f.setMenuItemChecked(bare(a[0]), bare(a[1]), truth(a[2])); });
    operation(u"setItemEnabled", 3,
              [](FormBase& f, const Arguments& a) { f.setMenuItemEnabled(bare(a[0]), bare(a[1]), truth(a[2])); });
    operation(u"setItemVisible", 3,
              [](FormBase& f, const Arguments& a) { f.setMenuItemVisible(bare(a[0]), bare(a[1]), truth(a[2])); });
    operation(u"setmenuType", 1, [](FormBase& f, const Arguments& a) { f.setMenuAction(bare(a[0])); });
    return true;
  }
};

class TrayMenuObject : public MenuObject {
 public:
  TrayMenuObject() : MenuObject(u"nlx.Menu.Tray") {}
  bool registerMethods() override {
    operation(u"show", 0, [](FormBase& f, const Arguments&) { f.showTrayIcon(); });
    operation(u"remove", 0, [](FormBase& f, const Arguments&) { f.removeTrayIcon(); });
    operation(u"setIcon", 1, [](FormBase& f, const Arguments& a) { f.setTrayIcon(bare(a[0])); });
    operation(u"setTip", 1, [](FormBase& f, const Arguments& a) { f.setTrayTip(bare(a[0])); });
    operation(u"seticonHint", 1, [](FormBase& f, const Arguments& a) { f.setTrayTip(bare(a[0])); });
    operation(u"showBalloon", 2, [](FormBase& f, const Arguments& a) {
      const auto at = [&a](size_t i) { return i < a.size() ? bare(a[i]) : std::u16string(); };
      f.showTrayBalloon(at(0), at(1), at(2), a.size() > 3 ? leadingInteger(a[3]) : 10000, at(4));
    });
    operation(u"addItem", 1, [](FormBase& f, const Arguments& a) { f.addTrayItem(bare(a[0])); });
    operation(u"addSeparator", 0, [](FormBase& f, const Arguments&) { f.addTraySeparator(); });
    operation(u"removeItem", 1, [](FormBase& f, const Arguments& a) { f.removeTrayItem(bare(a[0])); });
    operation(u"setItemChecked", 2,
              [](FormBase& f, const Arguments& a) { f.setTrayItemChecked(bare(a[0]), truth(a[1])); });
    operation(u"setItemEnabled", 2,
              [](FormBase& f, const Arguments& a) { f.setTrayItemEnabled(bare(a[0]), truth(a[1])); });
    operation(u"setItemVisible", 2,
              [](FormBase& f, const Arguments& a) { f.setTrayItemVisible(bare(a[0]), truth(a[1])); });
    operation(u"setmenuType", 1, [](FormBase& f, const Arguments& a) { f.setTrayMenuAction(bare(a[0])); });
    return true;
  }
};

class ContextMenuObject : public MenuObject {
 public:
  ContextMenuObject() : MenuObject(u"nlx.Menu.Context") {}
  bool registerMethods() override {
    operation(u"enable", 0, [](FormBase& f, const Arguments&) { f.enableContextMenu(); });
    operation(u"disable", 0, [](FormBase& f, const Arguments&) { f.disableContextMenu(); });
    operation(u"addItem", 1, [](FormBase& f, const Arguments& a) { f.addContextItem(bare(a[0])); });
    operation(u"addSeparator", 0, [](FormBase& f, const Arguments&) { f.addContextSeparator(); });
    operation(u"removeItem", 1, [](FormBase& f, const Arguments& a) { f.removeContextItem(bare(a[0])); });
    operation(u"setItemChecked", 2,
              [](FormBase& f, const Arguments& a) { f.setContextItemChecked(bare(a[0]), truth(a[1])); });
    operation(u"setItemEnabled", 2,
              [](FormBase& f, const Arguments& a) { f.setContextItemEnabled(bare(a[0]), truth(a[1])); });
    operation(u"setItemVisible", 2,
              [](FormBase& f, const Arguments& a) { f.setContextItemVisible(bare(a[0]), truth(a[1])); });
    operation(u"setmenuType", 1, [](FormBase& f, const Arguments& a) { f.setContextMenuAction(bare(a[0])); });
    return true;
  }
};

class ApplicationMenuObject : public MenuObject {
 public:
  ApplicationMenuObject() : MenuObject(u"nlx.Menu") {}
  bool registerMethods() override {
    addMethod(new nlx::sdk::FunctionMethod(u"getAppMenuType1",
                                           [](FormBase& f, const Arguments&) { return quoted(f.getAppMenuType1()); }));
    addMethod(new nlx::sdk::FunctionMethod(u"getAppMenuType2",
                                           [](FormBase& f, const Arguments&) { return quoted(f.getAppMenuType2()); }));
    operation(u"setAppMenuType1", 1, [](FormBase& f, const Arguments& a) { f.setAppMenuType1(bare(a[0])); });
    operation(u"setAppMenuType2", 1, [](FormBase& f, const Arguments& a) { f.setAppMenuType2(bare(a[0])); });
    return true;
  }
};

ApplicationMenuObject applicationMenu;
MainMenuObject mainMenu;
TrayMenuObject trayMenu;
ContextMenuObject contextMenu;
nlx::sdk::PluginModule* const kObjects[] = {&applicationMenu, &mainMenu, &trayMenu, &contextMenu};

}  // namespace

NLX_MODULE_EXPORT int32_t NLX_MODULE_CALL GetNumPlugins() { return 4; }

NLX_MODULE_EXPORT nlx::sdk::PluginModule* NLX_MODULE_CALL GetPluginInstance(int32_t index) {
  return index >= 0 && index < 4 ? kObjects[index] : nullptr;
}
