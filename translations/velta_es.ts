<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_RemessaCustodiaCheque</name>
    <message>
        <source>Enviar Arquivo Cheques em Custódia</source>
        <translation>Enviar Archivo de Cheques en Custodia</translation>
    </message>
    <message>
        <source>Salvar arquivo de remessa</source>
        <translation>Guardar archivo de remesa</translation>
    </message>
    <message>
        <source>Arquivos de remessa (*.REM);;Todos os arquivos (*)</source>
        <translation>Archivos de remesa (*.REM);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Pendentes</source>
        <translation>Pendientes</translation>
    </message>
    <message>
        <source>Enviados</source>
        <translation>Enviados</translation>
    </message>
    <message>
        <source>Lotes</source>
        <translation>Lotes</translation>
    </message>
    <message>
        <source>Cheques do lote</source>
        <translation>Cheques del lote</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lote</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Nome da conta</source>
        <translation>Nombre de la cuenta</translation>
    </message>
    <message>
        <source>Valor total</source>
        <translation>Valor total</translation>
    </message>
    <message>
        <source>Envio</source>
        <translation>Envío</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Ítem</translation>
    </message>
    <message>
        <source>Linha magnética (CMC-7)</source>
        <translation>Línea magnética (CMC-7)</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Emisión</translation>
    </message>
    <message>
        <source>Vencimento</source>
        <translation>Vencimiento</translation>
    </message>
    <message>
        <source>CNPJ/CPF do emitente</source>
        <translation>CNPJ/CPF del emisor</translation>
    </message>
    <message>
        <source>Enviar</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>TF_RetornoCustodiaCheque</name>
    <message>
        <source>&amp;Consultar</source>
        <translation>&amp;Consultar</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;Todas&gt;</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Arquivo de Retorno de Custódia de Cheque</source>
        <translation>Archivo de Retorno de Custodia de Cheques</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Nome da conta</source>
        <translation>Nombre de la cuenta</translation>
    </message>
    <message>
        <source>Retorno</source>
        <translation>Retorno</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
</context>
<context>
    <name>TF_RetornoCustodiaChequeDetalhe</name>
    <message>
        <source>&amp;Processar Retorno</source>
        <translation>&amp;Procesar Retorno</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Agencia</translation>
    </message>
    <message>
        <source>Arquivo de retorno processado: %1 cheque(s) confirmado(s).</source>
        <translation>Archivo de retorno procesado: %1 cheque(s) confirmado(s).</translation>
    </message>
    <message>
        <source>Arquivo de retorno</source>
        <translation>Archivo de retorno</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Arquivos de retorno (*.RET *.ret *.TXT *.txt);;Todos os arquivos (*)</source>
        <translation>Archivos de retorno (*.RET *.ret *.TXT *.txt);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Banco</translation>
    </message>
    <message>
        <source>Cheque</source>
        <translation>Cheque</translation>
    </message>
    <message>
        <source>Cheques do retorno</source>
        <translation>Cheques del retorno</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Cuenta Corriente</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Escolher o arquivo de retorno</source>
        <translation>Elegir el archivo de retorno</translation>
    </message>
    <message>
        <source>Informe a conta corrente do retorno.</source>
        <translation>Informe la cuenta corriente del retorno.</translation>
    </message>
    <message>
        <source>Informe o arquivo de retorno.</source>
        <translation>Informe el archivo de retorno.</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Ítem</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lote</translation>
    </message>
    <message>
        <source>Número da Conta</source>
        <translation>Número de Cuenta</translation>
    </message>
    <message>
        <source>Processar Arquivo Retorno Inclusão Cheques em Custódia</source>
        <translation>Procesar Archivo de Retorno de Inclusión de Cheques en Custodia</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Vencimento</source>
        <translation>Vencimiento</translation>
    </message>
</context>
<context>
    <name>TF_EntryGrid2</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Visualiza</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filtro</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
</context>
<context>
    <name>TF_FiltroGlobal</name>
    <message>
        <source>Filtro</source>
        <translation>Filtro</translation>
    </message>
</context>
</TS>
