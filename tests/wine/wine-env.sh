# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under Wine: the environment of the build tree's Wine
# prefix, made on first use, and (from scripts/xvfb.sh) a private Xvfb for the programs that need a display.

# shellcheck source=scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

# wine_env <prefix> [<folder>:<folder>...]: Wine's variables for the prefix; the folders (DLLs the programs
# load) go on Wine's path.
wine_env() {
  export WINEPREFIX=$1
  export WINEARCH=win64
  export WINEDEBUG=-all
  # No Mono or Gecko: the prefix is made without asking for them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  local folder path=""
  if [ -n "${2:-}" ]; then
    local IFS=:
    for folder in $2; do
      path+="${path:+;}Z:${folder//\//\\}"
    done
  fi
  export WINEPATH=$path
}

# Makes the prefix once (the first wineboot takes a while); more than one caller may ask at the same time.
# The captions are Chinese: the WenQuanYi font is linked into the prefix's Fonts folder and named for the
# Windows families that programs ask for Chinese text, so that Qt's font fallback finds it.
wine_prefix_ready() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ -f "$WINEPREFIX/.calc-ready" ] && exit 0
    rm -rf "$WINEPREFIX"
    if ! timeout 120 wineboot -i >"$WINEPREFIX.log" 2>&1 9>&- || ! timeout 60 wineserver -w; then
      echo "wineboot did not finish:" >&2
      cat "$WINEPREFIX.log" >&2
      exit 1
    fi
    local font
    font=$(fc-match -f '%{file}' 'WenQuanYi Micro Hei' 2>/dev/null || true)
    case $font in
      *wqy*)
        ln -sf "$font" "$WINEPREFIX/drive_c/windows/Fonts/$(basename "$font")"
        local reg="$WINEPREFIX/cjk-font.reg" family
        {
          printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\n'
          for family in "Microsoft YaHei" "Microsoft YaHei UI" "SimSun" "NSimSun" "SimHei" "Microsoft JhengHei" \
            "PMingLiU" "MingLiU"; do
            printf '"%s"="WenQuanYi Micro Hei"\n' "$family"
          done
        } >"$reg"
        timeout 60 wine regedit "$reg" >>"$WINEPREFIX.log" 2>&1 9>&- && timeout 60 wineserver -w
        ;;
      *) echo "no WenQuanYi font found: Chinese captions show as boxes under Wine" >&2 ;;
    esac
    touch "$WINEPREFIX/.calc-ready"
  ) 9>"$WINEPREFIX.lock"
}

# Starts the prefix's wineserver if none runs, kept for $1 seconds (default 5) after its last program, and
# with it Wine's own background processes (services, device drivers). Those live as long as the server
# and inherit the descriptors of the program that started them: started here, they hold none of the
# caller's, so that ctest sees a test's output end with the test.
wine_server_ready() {
  (
    flock 9
    # The server and Wine's processes must not inherit the lock.
    if wineserver -p "${1:-5}" </dev/null >/dev/null 2>&1 9>&-; then
      timeout 60 wine cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
    fi
  ) 9>"$WINEPREFIX.lock"
}

# wine_reg_add <key> /v <name> <reg add's other arguments...>: sets one registry value, tried up to three
# times: on a loaded machine a `wine reg` started while the previous server is still going down can fail
# once. Says which value it could not set.
wine_reg_add() {
  local try
  for try in 1 2 3; do
    wine reg add "$@" /f </dev/null >/dev/null 2>&1 && return 0
    sleep "$try"
  done
  echo "wine-env.sh: could not set $3 in $1 in the Wine registry" >&2
  return 1
}

# wine_display <font smoothing: off, standard or cleartype> <dots per inch>: the prefix's font smoothing
# (Wine's default is standard) and its resolution (96 is 100 %, 120 is 125 %), for the programs started
# next; the server is ended so that they read them afresh.
wine_display() {
  local on=2 type=1
  case $1 in
    off) on=0 ;;
    cleartype) type=2 ;;
  esac
  local desktop='HKCU\Control Panel\Desktop'
  wine_reg_add "$desktop" /v FontSmoothing /t REG_SZ /d "$on"
  wine_reg_add "$desktop" /v FontSmoothingType /t REG_DWORD /d "$type"
  wine_reg_add "$desktop" /v FontSmoothingOrientation /t REG_DWORD /d 1
  wine_reg_add "$desktop" /v LogPixels /t REG_DWORD /d "$2"
  wine_reg_add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
    /t REG_DWORD /d "$2"
  timeout 30 wineserver -k 2>/dev/null || true
  wine_server_ready 1
}

# wine_fonts <as-made or uming>: the fonts Windows programs get for the Chinese families. as-made is the
# prefix as wine_prefix_ready makes it (WenQuanYi for every Chinese family, as font substitutes); uming
# makes SimSun AR PL UMing CN and Microsoft YaHei Noto Sans CJK SC, as registry font replacements in place
# of those substitutes: UMing carries bitmap strikes from 12 to 16 px, as the real SimSun does. The server
# is ended so that the programs started next read the setting afresh.
wine_fonts() {
  local replacements='HKCU\Software\Wine\Fonts\Replacements'
  local substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
  # A value already gone is no error: the prefix as made has no replacements.
  if [ "$1" = uming ]; then
    wine reg delete "$substitutes" /v SimSun /f </dev/null >/dev/null 2>&1 || true
    wine reg delete "$substitutes" /v "Microsoft YaHei" /f </dev/null >/dev/null 2>&1 || true
    wine_reg_add "$replacements" /v SimSun /t REG_SZ /d "AR PL UMing CN"
    wine_reg_add "$replacements" /v "Microsoft YaHei" /t REG_SZ /d "Noto Sans CJK SC"
  else
    wine reg delete "$replacements" /v SimSun /f </dev/null >/dev/null 2>&1 || true
    wine reg delete "$replacements" /v "Microsoft YaHei" /f </dev/null >/dev/null 2>&1 || true
    wine_reg_add "$substitutes" /v SimSun /t REG_SZ /d "WenQuanYi Micro Hei"
    wine_reg_add "$substitutes" /v "Microsoft YaHei" /t REG_SZ /d "WenQuanYi Micro Hei"
  fi
  timeout 30 wineserver -k 2>/dev/null || true
  wine_server_ready 1
}
