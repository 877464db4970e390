/*
 * Hands the current profile's save to Android's document picker and brings one back. Export runs
 * user_0, then alarm_0; import runs user_1, alarm_1, the question, async_dialog and finally
 * user_2. Each alarm reads the picker's answer, which is either a status word or the file's Base64
 * text. The picked text waits in result until the player agrees, and the current save is not
 * replaced before that.
 */
#include "frontend/save_export.hpp"

#include <cstddef>

#include "engine/android_extension.hpp"
#include "engine/audio_layer.hpp"
#include "engine/globals.hpp"
#include "engine/input_layer.hpp"
#include "engine/save_store.hpp"
#include "runtime/device.hpp"
#include "runtime/files/base64.hpp"
#include "runtime/platform.hpp"
#include "runtime/room.hpp"
#include "runtime/world.hpp"

// A request must outlive the culling around the dog.
RT_TYPE(obj_save_file_export, obj_par_contr, {.visible = false});

void obj_save_file_export::create() {
  // On other platforms the entity removes itself, so an export or import request finds no
  // receiver.
  if (!rt::platform_is(rt::PlatformKind::android)) {
    rt::instance_destroy(this);
    return;
  }
  const bool es = global.is_spanish == lang_spanish;
  dlgImport = -1;
  str_save_name = save_profile_file_name(global.user);
  // This fills completion_string, so it must come before the display name that uses it.
  scr_get_stats(*this, global.user, 0);
  str_display_save_name =
      (es ? "Pobbel the Mottlepuff Archivo Guardado " : "Pobbel the Mottlepuff Save File ") +
      rt::format_number(global.user) + " (" + completion_string + "%)";
  result.clear();
  if (es) {
    msg_no_saf =
        "La función de exportación / importación no es compatible con su dispositivo.## Su "
        "dispositivo no tiene Storage Access Framework.";
    msg_not_valid =
        "¡El archivo no es un archivo guardado válido para este juego! No se realizaron cambios.";
    msg_question =
        "El archivo guardado que seleccionó ha completado el %%%. La importación de este archivo "
        "guardado sobrescribirá el actual. ¿Quieres importarlo?";
    msg_not_loaded = "No se pudo cargar el archivo.";
  } else {
    msg_no_saf =
        "The export/import feature is not supported on your device.##Your device doesn't have "
        "the Storage Access Framework.";
    msg_not_valid = "The file is not a valid save file for this game! No changes made.";
    msg_question =
        "The save file you selected has completed %%%. Importing this save file will overwrite "
        "your current one. Do you want to import it?";
    msg_not_loaded = "The file could not be loaded.";
  }
}

void obj_save_file_export::user_0() {
  // Opening stamps the mark and closing writes the whole file, so even a
  // profile never saved has a file to hand over.
  scr_open_savefile(str_save_name);
  ini_write_real2("Other", global.str_valid_check, 1);
  scr_close_savefile(1);
  export_file(save_file_text(str_save_name, export_max_lines), str_display_save_name,
              global.is_spanish == lang_spanish ? 1 : 0);
  // The answer is read two steps after the request, in alarm_0.
  alarm[0] = 2;
}

void obj_save_file_export::alarm_0() {
  if (get_imported_string() == "noSAF") show_message_async_2(msg_no_saf);
}

void obj_save_file_export::user_1() {
  import_file(str_save_name, global.is_spanish == lang_spanish ? 1 : 0);
  alarm[1] = 2;
}

void obj_save_file_export::alarm_1() {
  result = get_imported_string();
  // Nothing was picked, so the import ends without a message.
  if (result == "empty" || result == "canceled") return;
  if (result == "error") {
    show_message_async_2(msg_not_loaded);
    return;
  }
  if (result == "noSAF") {
    show_message_async_2(msg_no_saf);
    return;
  }
  // A picked file: the reader must take it as it stands (it goes in byte for
  // byte), and it must carry our mark; its completion goes in the question.
  if (!save_text_readable(result)) {
    show_message_async_2(msg_not_valid);
    return;
  }
  // A document still open is closed first, as the picked one is about to be opened in its place.
  if (save_document_open()) scr_close_savefile(0);
  ini_open_from_string(rt::files::base64_decode(result));
  // Reads the completion from the picked document, replacing the profile's own value in
  // completion_string.
  scr_get_stats(*this, 0, 1);
  // -99 stands for a missing mark; an export writes 1.
  const double mark = ini_read_real("Other", global.str_valid_check, -99);
  // Closed with 0 because this document was opened only for reading.
  scr_close_savefile(0);
  if (mark == -99) {
    show_message_async_2(msg_not_valid);
    return;
  }
  std::string q = msg_question;
  // Only two of the three percent signs are replaced, leaving one as the unit: with 42 the
  // question says "42%".
  if (const auto at = q.find("%%"); at != std::string::npos) q.replace(at, 2, completion_string);
  dlgImport = rt::device::ask_question(q);
}

void obj_save_file_export::async_dialog(int question, bool yes) {
  // Answers to other questions are ignored. dlgImport returns to -1 below, so one question is
  // answered once.
  if (question != dlgImport) return;
  if (yes) user_2();
  dlgImport = -1;
}

void obj_save_file_export::user_2() {
  // The picked text goes in byte for byte, still in Base64.
  save_file_replace(str_save_name, result);
  // Cleared only after the text has been written. The restart then starts the game afresh with the
  // imported save.
  result.clear();
  audio_stop_all_2();
  rt::game_restart();
}
