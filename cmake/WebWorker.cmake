# Build step (cmake -P): writes the site's service worker with a store name drawn from the
# site's files, so that every build that changes them makes the players' browsers fetch anew.
# -DSITE=<folder> -DTEMPLATE=<sw.js.in>
set(_all "")
foreach(f index.html leafhop.js leafhop.wasm leafhop.data manifest.webmanifest leafhop.svg
          leafhop-192.png leafhop-512.png fonts-licence.txt)
  file(SHA256 ${SITE}/${f} _one)
  string(APPEND _all "${_one}")
endforeach()
string(SHA256 _hash "${_all}")
string(SUBSTRING "${_hash}" 0 16 LEAFHOP_SITE_HASH)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
