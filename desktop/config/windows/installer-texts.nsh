; The installer's languages, each with the one sentence that NSIS does not bring. Windows' display
; language picks one; the first serves for all others. The quoted word is the tray menu's own.

!macro Language NAME STILL_RUNNING
  !insertmacro MUI_LANGUAGE "${NAME}"
  LangString StillRunning ${LANG_${NAME}} "${STILL_RUNNING}"
!macroend

!insertmacro Language English "${PRODUCT} is still running, or its file is locked. Right-click its icon at the bottom right of the screen, choose “Quit”, and try again."
!insertmacro Language Korean "${PRODUCT}가 아직 실행 중이거나 파일이 잠겨 있습니다. 화면 오른쪽 아래의 아이콘을 마우스 오른쪽 버튼으로 눌러 “종료”를 선택한 뒤 다시 시도하세요."
!insertmacro Language French "${PRODUCT} est encore ouvert, ou son fichier est verrouillé. Faites un clic droit sur son icône en bas à droite de l’écran, choisissez « Quitter », puis réessayez."
!insertmacro Language German "${PRODUCT} läuft noch, oder die Programmdatei ist gesperrt. Klicken Sie mit der rechten Maustaste auf das Symbol unten rechts, wählen Sie „Beenden“ und versuchen Sie es erneut."
!insertmacro Language SimpChinese "${PRODUCT} 仍在运行，或其文件已被锁定。请右键单击屏幕右下角的图标，选择“退出”，然后重试。"
!insertmacro Language TradChinese "${PRODUCT} 仍在執行，或其檔案已被鎖定。請在螢幕右下角的圖示上按一下右鍵，選擇「結束」，然後再試一次。"
!insertmacro Language Japanese "${PRODUCT} がまだ実行中か、ファイルがロックされています。画面右下のアイコンを右クリックして「終了」を選び、もう一度お試しください。"
!insertmacro Language Spanish "${PRODUCT} sigue abierto o su archivo está bloqueado. Haga clic derecho en su icono, abajo a la derecha de la pantalla, elija «Salir» y vuelva a intentarlo."
!insertmacro Language Thai "${PRODUCT} ยังทำงานอยู่ หรือไฟล์ถูกล็อก คลิกขวาที่ไอคอนมุมขวาล่างของหน้าจอ เลือก “ออก” แล้วลองอีกครั้ง"
!insertmacro Language Vietnamese "${PRODUCT} vẫn đang chạy hoặc tệp đang bị khóa. Hãy nhấp chuột phải vào biểu tượng ở góc dưới bên phải màn hình, chọn “Thoát” rồi thử lại."
!insertmacro Language Hindi "${PRODUCT} अभी चल रहा है, या उसकी फ़ाइल लॉक है। स्क्रीन पर नीचे दाईं ओर उसके आइकन पर राइट-क्लिक करें, “बंद करें” चुनें और फिर से कोशिश करें।"
!insertmacro Language Russian "${PRODUCT} ещё работает, или файл программы заблокирован. Щёлкните правой кнопкой мыши по значку справа внизу экрана, выберите «Выход» и повторите попытку."
!insertmacro Language Italian "${PRODUCT} è ancora in esecuzione oppure il suo file è bloccato. Fai clic con il tasto destro sulla sua icona in basso a destra, scegli «Esci» e riprova."
