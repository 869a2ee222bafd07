// The privacy windows' texts, in the order the table is built.
#include "privacy/PrivacyLocalizator.h"

#include <initializer_list>
#include <utility>

namespace privacy {
namespace {

using L = PrivacyLocalizator::Language;

// The position of a key is its only link to the texts: Table pairs the n-th text of a row with the
// n-th key, so moving, inserting or removing a key changes the meaning of the texts from that
// point on in each row. The first six keys are filled by each row, the last three only by the rows
// with nine texts. The windows look these strings up literally;
// "PrivacyPolicy.LostIntenetConnection" must keep this exact spelling, because
// PrivacyPolicyLookWindow::ShowState asks for it.
constexpr const char* kKeys[] = {
    "PrivacyPolicy.Loading",     "PrivacyPolicy.PolicyText", "PrivacyPolicy.LostIntenetConnection",
    "PrivacyPolicy.PolicyButton", "PrivacyPolicy.CheckConnection", "PrivacyPolicy.Apply",
    "PrivacyPolicy.PersonalAds", "PrivacyPolicy.Denied.Window", "PrivacyPolicy.Decline",
};

// Pairs a language with a view of its texts. An initializer_list does not own its elements; here
// the array behind it lives as long as the list, because each Row is initialised in place inside
// kRows, which has static storage. Copying a Row copies only the view, so a Row copied out of a
// temporary, or one whose list is assigned later from braces, would be left pointing at an array
// that is gone.
struct Row {
    L language;
    std::initializer_list<const char*> texts;  // in kKeys order: six, or all nine
};

// Neighbouring literals with no comma between them are joined into one text, which is how the long
// sentences are wrapped; the space between the words sits at the end of the earlier part. A comma
// added at such a break would split the sentence and push the texts after it one key further, and
// a comma lost between two texts would merge them and pull the rest back. Russian, English,
// Spanish, Italian, Germany, Portuguese and French have nine texts, the other 25 rows six. The
// <i><b> tags are part of the text and are stored as they stand.
const Row kRows[] = {
    {L::Russian,
     {"Идет загрузка...", "Я ознакомился с политикой конфиденциальности и принимаю ее условия",
      "При первом запуске приложения необходимо согласиться с актуальными Правилами использования. Необходимо "
      "подключение к интернету.",
      "Политика конфиденциальности", "Проверить подключение", "Принять", "Разрешить показ персонализированной рекламы",
      "Предупреждение: Вы не сможете использовать приложение при отказе! Продолжить?", "Отказаться"}},
    {L::English,
     {"Loading...", "I have read and accept the <i><b>privacy policy</b></i>",
      "For the first start of application, you must accept the actual Terms of Use. Internet connection required",
      "Privacy Policy", "Check connection", "Accept", "Allow personalized ads",
      "Warning: you will not be able to use the application if you decline! Continue?", "Decline"}},
    {L::Azerbaidjan,
     {"Yüklənir...", "<i><b>Məxfilik siyasətini</b></i> oxudum və qəbul edirəm",
      "Tətbiqin ilk işə salınması üçün aktual İstifadə Şərtlərini qəbul etməlisiniz. İnternet bağlantısı tələb olunur",
      "Məxfilik siyasəti", "Bağlantını yoxlayın", "Qəbul et"}},
    {L::Arabic,
     {"جارٍ التحميل...", "لقد قرأت <i><b>سياسة الخصوصية</b></i> وأوافق عليها",
      "عند التشغيل الأول للتطبيق، يجب عليك قبول شروط الاستخدام الحالية. يلزم الاتصال بالإنترنت", "سياسة الخصوصية",
      "تحقق من الاتصال", "قبول"}},
    {L::Vengerski,
     {"Betöltés...", "Elolvastam és elfogadom az <i><b>adatvédelmi irányelveket</b></i>",
      "Az alkalmazás első indításához el kell fogadnod a hatályos Felhasználási feltételeket. Internetkapcsolat "
      "szükséges",
      "Adatvédelmi irányelvek", "Kapcsolat ellenőrzése", "Elfogadom"}},
    {L::Vietnam,
     {"Đang tải...", "Tôi đã đọc và chấp nhận <i><b>chính sách quyền riêng tư</b></i>",
      "Để khởi động ứng dụng lần đầu, bạn phải chấp nhận Điều khoản sử dụng hiện hành. Cần có kết nối Internet",
      "Chính sách quyền riêng tư", "Kiểm tra kết nối", "Chấp nhận"}},
    {L::Greek,
     {"Φόρτωση...", "Έχω διαβάσει και αποδέχομαι την <i><b>πολιτική απορρήτου</b></i>",
      "Για την πρώτη εκκίνηση της εφαρμογής πρέπει να αποδεχτείτε τους ισχύοντες Όρους Χρήσης. Απαιτείται σύνδεση "
      "στο διαδίκτυο",
      "Πολιτική απορρήτου", "Έλεγχος σύνδεσης", "Αποδοχή"}},
    {L::Ivrit,
     {"טוען...", "קראתי ואני מסכים/ה ל<i><b>מדיניות הפרטיות</b></i>",
      "בהפעלה הראשונה של האפליקציה עליך לאשר את תנאי השימוש העדכניים. נדרש חיבור לאינטרנט", "מדיניות הפרטיות",
      "בדיקת החיבור", "אישור"}},
    {L::Indonesian,
     {"Memuat...", "Saya telah membaca dan menerima <i><b>kebijakan privasi</b></i>",
      "Untuk menjalankan aplikasi pertama kali, Anda harus menerima Ketentuan Penggunaan yang berlaku. Memerlukan "
      "koneksi internet",
      "Kebijakan Privasi", "Periksa koneksi", "Terima"}},
    {L::Spanish,
     {"Cargando...", "He leído y acepto la <i><b>política de privacidad</b></i>",
      "Para el primer inicio de la aplicación, debes aceptar los Términos de uso vigentes. Se requiere conexión a "
      "Internet",
      "Política de privacidad", "Comprobar conexión", "Aceptar", "Permitir anuncios personalizados",
      "Advertencia: ¡no podrás usar la aplicación si la rechazas! ¿Continuar?", "Rechazar"}},
    {L::Italian,
     {"Caricamento...", "Ho letto e accetto l'<i><b>informativa sulla privacy</b></i>",
      "Al primo avvio dell'applicazione devi accettare i Termini di utilizzo in vigore. È necessaria una connessione "
      "a Internet",
      "Informativa sulla privacy", "Verifica connessione", "Accetta", "Consenti annunci personalizzati",
      "Attenzione: se rifiuti non potrai usare l'applicazione! Continuare?", "Rifiuta"}},
    {L::ChineseTraditional,
     {"載入中...", "我已閱讀並接受<i><b>隱私權政策</b></i>", "首次啟動應用程式時，您必須接受現行的使用條款。需要網際網路連線",
      "隱私權政策", "檢查連線", "接受"}},
    {L::ChineeseSimplified,
     {"加载中...", "我已阅读并接受<i><b>隐私政策</b></i>", "首次启动应用时，您必须接受现行的使用条款。需要互联网连接",
      "隐私政策", "检查连接", "接受"}},
    {L::Korean,
     {"로딩 중...", "<i><b>개인정보 처리방침</b></i>을 읽었으며 이에 동의합니다",
      "앱을 처음 실행하려면 현행 이용약관에 동의해야 합니다. 인터넷 연결이 필요합니다", "개인정보 처리방침", "연결 확인",
      "동의"}},
    {L::Latvian,
     {"Notiek ielāde...", "Esmu izlasījis un piekrītu <i><b>privātuma politikai</b></i>",
      "Lai lietotni palaistu pirmo reizi, jums jāpiekrīt spēkā esošajiem Lietošanas noteikumiem. Nepieciešams "
      "interneta savienojums",
      "Privātuma politika", "Pārbaudīt savienojumu", "Piekrītu"}},
    {L::Litva,
     {"Įkeliama...", "Perskaičiau ir sutinku su <i><b>privatumo politika</b></i>",
      "Pirmą kartą paleidžiant programėlę, turite sutikti su galiojančiomis Naudojimo sąlygomis. Reikalingas "
      "interneto ryšys",
      "Privatumo politika", "Patikrinti ryšį", "Sutinku"}},
    {L::Germany,
     {"Wird geladen...", "Ich habe die <i><b>Datenschutzerklärung</b></i> gelesen und akzeptiere sie",
      "Für den ersten Start der App musst du die aktuellen Nutzungsbedingungen akzeptieren. Internetverbindung "
      "erforderlich",
      "Datenschutzerklärung", "Verbindung prüfen", "Akzeptieren", "Personalisierte Werbung erlauben",
      "Achtung: Wenn du ablehnst, kannst du die App nicht nutzen! Fortfahren?", "Ablehnen"}},
    {L::Niderland,
     {"Laden...", "Ik heb het <i><b>privacybeleid</b></i> gelezen en ga ermee akkoord",
      "Voor de eerste start van de app moet je de geldende Gebruiksvoorwaarden accepteren. Internetverbinding vereist",
      "Privacybeleid", "Verbinding controleren", "Accepteren"}},
    {L::Polish,
     {"Ładowanie...", "Przeczytałem(-am) i akceptuję <i><b>politykę prywatności</b></i>",
      "Przy pierwszym uruchomieniu aplikacji musisz zaakceptować aktualny Regulamin. Wymagane połączenie z internetem",
      "Polityka prywatności", "Sprawdź połączenie", "Akceptuję"}},
    {L::Portuguese,
     {"Carregando...", "Li e aceito a <i><b>política de privacidade</b></i>",
      "Para a primeira execução do aplicativo, você deve aceitar os Termos de Uso vigentes. É necessária conexão com "
      "a internet",
      "Política de Privacidade", "Verificar conexão", "Aceitar", "Permitir anúncios personalizados",
      "Aviso: você não poderá usar o aplicativo se recusar! Continuar?", "Recusar"}},
    {L::Romanian,
     {"Se încarcă...", "Am citit și accept <i><b>politica de confidențialitate</b></i>",
      "La prima pornire a aplicației trebuie să accepți Termenii de utilizare în vigoare. Este necesară o conexiune "
      "la internet",
      "Politica de confidențialitate", "Verifică conexiunea", "Accept"}},
    {L::Serbian,
     {"Učitavanje...", "Pročitao/la sam i prihvatam <i><b>politiku privatnosti</b></i>",
      "Za prvo pokretanje aplikacije morate prihvatiti važeće Uslove korišćenja. Potrebna je internet veza",
      "Politika privatnosti", "Proveri vezu", "Prihvati"}},
    {L::Slovenia,
     {"Nalaganje...", "Prebral(-a) sem <i><b>pravilnik o zasebnosti</b></i> in se z njim strinjam",
      "Ob prvem zagonu aplikacije morate sprejeti veljavne Pogoje uporabe. Potrebna je internetna povezava",
      "Pravilnik o zasebnosti", "Preveri povezavo", "Sprejmi"}},
    {L::Thai,
     {"กำลังโหลด...", "ฉันได้อ่านและยอมรับ<i><b>นโยบายความเป็นส่วนตัว</b></i>แล้ว",
      "ในการเปิดแอปพลิเคชันครั้งแรก คุณต้องยอมรับข้อกำหนดการใช้งานฉบับปัจจุบัน ต้องเชื่อมต่ออินเทอร์เน็ต",
      "นโยบายความเป็นส่วนตัว", "ตรวจสอบการเชื่อมต่อ", "ยอมรับ"}},
    {L::Turkish,
     {"Yükleniyor...", "<i><b>Gizlilik politikasını</b></i> okudum ve kabul ediyorum",
      "Uygulamanın ilk açılışında güncel Kullanım Koşullarını kabul etmeniz gerekir. İnternet bağlantısı gereklidir",
      "Gizlilik Politikası", "Bağlantıyı kontrol et", "Kabul et"}},
    {L::French,
     {"Chargement...", "J'ai lu et j'accepte la <i><b>politique de confidentialité</b></i>",
      "Pour le premier lancement de l'application, vous devez accepter les Conditions d'utilisation en vigueur. "
      "Connexion Internet requise",
      "Politique de confidentialité", "Vérifier la connexion", "Accepter", "Autoriser les publicités personnalisées",
      "Attention : vous ne pourrez pas utiliser l'application si vous refusez ! Continuer ?", "Refuser"}},
    {L::Hindi,
     {"लोड हो रहा है...", "मैंने <i><b>गोपनीयता नीति</b></i> पढ़ ली है और मैं इसे स्वीकार करता/करती हूँ",
      "ऐप्लिकेशन को पहली बार शुरू करने के लिए आपको वर्तमान उपयोग की शर्तें स्वीकार करनी होंगी। इंटरनेट कनेक्शन आवश्यक है",
      "गोपनीयता नीति", "कनेक्शन जाँचें", "स्वीकार करें"}},
    {L::Horvatski,
     {"Učitavanje...", "Pročitao/la sam i prihvaćam <i><b>pravila privatnosti</b></i>",
      "Za prvo pokretanje aplikacije morate prihvatiti važeće Uvjete korištenja. Potrebna je internetska veza",
      "Pravila privatnosti", "Provjeri vezu", "Prihvati"}},
    {L::Czhech,
     {"Načítání...", "Přečetl(a) jsem si <i><b>zásady ochrany osobních údajů</b></i> a souhlasím s nimi",
      "Při prvním spuštění aplikace musíte přijmout aktuální Podmínky použití. Je vyžadováno připojení k internetu",
      "Zásady ochrany osobních údajů", "Zkontrolovat připojení", "Přijmout"}},
    {L::Sweden,
     {"Laddar...", "Jag har läst och godkänner <i><b>integritetspolicyn</b></i>",
      "För appens första start måste du godkänna de gällande användarvillkoren. Internetanslutning krävs",
      "Integritetspolicy", "Kontrollera anslutningen", "Godkänn"}},
    {L::Estonian,
     {"Laadimine...", "Olen <i><b>privaatsuspoliitikaga</b></i> tutvunud ja nõustun sellega",
      "Rakenduse esmakordseks käivitamiseks peate nõustuma kehtivate kasutustingimustega. Vajalik on internetiühendus",
      "Privaatsuspoliitika", "Kontrolli ühendust", "Nõustun"}},
    {L::Japan,
     {"読み込み中...", "<i><b>プライバシーポリシー</b></i>を読み、同意します",
      "アプリを初めて起動するには、現行の利用規約に同意する必要があります。インターネット接続が必要です",
      "プライバシーポリシー", "接続を確認", "同意する"}},
};

}  // namespace

// Returns a map from language to a map from key to text, the same object on each call, so a
// reference to it stays good while the program runs. A key can be absent for a language: the
// Polish row has six texts, so its map gives "Akceptuję" for "PrivacyPolicy.Apply" but has no
// "PrivacyPolicy.Decline", for which the Germany map gives "Ablehnen". The maps are const, so a
// lookup goes through find or at, and a caller has to deal with the absent key.
const std::map<PrivacyLocalizator::Language, std::map<std::string, std::string>>& PrivacyLocalizator::Table() {
    // A function-local static is initialised once, even if first calls overlap, and if the
    // building throws, the next call tries again. The lambda is called on the spot, which lets the
    // map be filled step by step and still be const afterwards.
    static const auto table = [] {
        std::map<Language, std::map<std::string, std::string>> t;
        // The order of the rows has no effect on the result, because the map sorts by the enum's
        // value: the Russian row is read first, but a walk over the finished table begins with
        // English (0) and ends with ChineseTraditional (31).
        for (const Row& row : kRows) {
            std::map<std::string, std::string> texts;
            size_t i = 0;
            // i moves along kKeys in step with the texts: a row of six uses kKeys[0] to kKeys[5]
            // and stops at "PrivacyPolicy.Apply", a row of nine reaches kKeys[8], the last one.
            // Nothing else bounds i, so a row must not have more texts than there are keys; a
            // tenth text needs its key added first. Each literal is copied into a string here.
            for (const char* text : row.texts) texts.emplace(kKeys[i++], text);
            // emplace keeps an entry that already exists, so a second row for the same language
            // would be dropped whole and without notice; each language needs a single row. The
            // move hands the inner map over without copying its strings, and texts is created anew
            // for the next row.
            t.emplace(row.language, std::move(texts));
        }
        return t;
    }();
    return table;
}

}  // namespace privacy
