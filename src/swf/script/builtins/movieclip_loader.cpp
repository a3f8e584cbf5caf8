/*
 * Makes the script's MovieClipLoader objects. The constructor gives each new loader its three
 * methods as its own members. getProgress copies the loader's two constant byte counts into a
 * fresh plain object with bytesLoaded and bytesTotal.
 */
#include "swf/script/builtins/movieclip_loader.h"

#include "swf/base/log.h"

namespace swf {

movieclip_loader::movieclip_loader() { log_message("%s: \n", "swf::MovieClipLoader::MovieClipLoader"); }

movieclip_loader::~movieclip_loader() { log_message("%s: \n", "swf::MovieClipLoader::~MovieClipLoader"); }

void moviecliploader_new(const native_call& call) {
  log_message("%s: args=%d\n", "swf::moviecliploader_new", call.arg_count);
  movieclip_loader* loader = new movieclip_loader();
  const as_variant value(static_cast<scriptable*>(loader));
  // These are plain function values, so they see the loader as their this object only when called
  // with method syntax.
  loader->set_member("loadClip", as_variant(moviecliploader_loadclip));
  loader->set_member("unloadClip", as_variant(moviecliploader_unloadclip));
  loader->set_member("getProgress", as_variant(moviecliploader_getprogress));
  call.set_result(value);
}

void moviecliploader_loadclip(const native_call& call) { (void)call; }

void moviecliploader_unloadclip(const native_call& call) {
  log_message("%s: FIXME: Load Movie Clip: %s\n", "swf::moviecliploader_unloadclip", call.arg(0).to_string().c_str());
}

void moviecliploader_getprogress(const native_call& call) {
  // Answers only when called on a movieclip_loader; on any other this object no result is set.
  auto* loader = dynamic_cast<movieclip_loader*>(call.this_object);
  if (!loader) return;
  as_plain_object* progress = new as_plain_object();
  const as_variant value(static_cast<scriptable*>(progress));
  progress->set_member("bytesLoaded", as_variant(loader->bytes_loaded));
  progress->set_member("bytesTotal", as_variant(loader->bytes_total));
  call.set_result(value);
}

}  // namespace swf
